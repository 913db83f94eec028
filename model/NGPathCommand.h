#pragma once
#include <utility>
#include <vector>
#include "model/NGBaseCommand.h"

// Adds a drawn path (colour above 0) or removes the path that holds the
// command's last point (colour 0 or below).
class NGPathCommand : public NGBaseCommand {
public:
    using Points = std::vector<std::pair<int, int>>;
    NGPathCommand(NGBoard& board, Points points, int8_t colour)
        : NGBaseCommand(board, colour), points(std::move(points)) {}

    void Revert() override;
    int8_t Execute() override;
    void WriteXml(pugi::xml_node& parent) const override;

    Points points;

private:
    // Whether the last removal found its path; undoing a removal that removed
    // nothing must not invent a path. Commands read from a history were
    // executed when recorded, so they start as having removed one.
    bool m_removed = true;

    void AddPath();
    void RemovePath();
};


