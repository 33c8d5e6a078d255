#pragma once
// Generated benchmark texts, the same on every run.
#include <cstddef>
#include <string>

// Prose: words, commas and full stops with a number about every 100 characters, written in each
// of the eleven notations in turn.
std::string MakeProseText(std::size_t bytes);
// Number tables: rows of numbers in every notation, separated by tabs, rows ended by CR LF.
std::string MakeTableText(std::size_t bytes);
