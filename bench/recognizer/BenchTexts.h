#pragma once
// Generated benchmark texts, the same on every run.
#include <cstddef>
#include <string>
#include <vector>

// Prose: words, commas and full stops with a number about every 100 characters, written in each
// of the eleven notations in turn.
std::string MakeProseText(std::size_t bytes);
// Number tables: rows of numbers in every notation, separated by tabs, rows ended by CR LF.
std::string MakeTableText(std::size_t bytes);
// Sentences as the word-processor add-in hands them to the recognizer, one per amount: half from
// the prose (split after each full stop), half the rows of the tables; count in all.
std::vector<std::string> MakeSentences(std::size_t count);
