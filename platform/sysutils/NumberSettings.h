#pragma once
// The process-wide decimal and thousands separators. Number writing and reading use these,
// never the C locale. They start as '.' and ','.

char GetDecimalSeparator();
void SetDecimalSeparator(char separator);
char GetThousandSeparator();
void SetThousandSeparator(char separator);
