#pragma once
// The case-insensitive order of texts that users of the data files' languages expect. The letters
// of Windows-1252 (the data files' encoding) compare first by their base letter, so "Öre" sorts
// with "Ore" before "zed" and "éclat" with "eclat"; ligatures and the sharp s count as two letters
// ("Æ" as "AE", "ß" as "SS", "þ" as "TH"). Texts equal in base letters are then ordered by their
// accented letters ("e" before "é"). Case plays no part: "éclat" and "Éclat" are the same text.
// Other characters keep their order by character number.
#include <string_view>

// <0, 0 or >0. The texts are UTF-8; an invalid byte compares as U+FFFD.
int CompareTextIgnoringCase(std::string_view a, std::string_view b);
