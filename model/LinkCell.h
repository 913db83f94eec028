#pragma once

// A numbered cell of a link puzzle.
struct LinkCell {
    int x = 0;
    int y = 0;
    int number = 0;
    bool operator==(const LinkCell&) const = default;
};
