/*
 * Formats a count for display; %03d pads the rest, so 1005 reads "1,005", and negatives print
 * plain.
 */
#include "ui/NumberText.h"

#include <cstdio>

std::string insertCommaToNum(int n) {
    char text[32];
    if (n < 1000)
        std::snprintf(text, sizeof text, "%d", n);
    else
        std::snprintf(text, sizeof text, "%d,%03d", n / 1000, n % 1000);
    return text;
}
