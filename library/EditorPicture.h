#pragma once
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "model/NonPuzzle.h"
#include "model/PuzzleClues.h"

// The picture a reader draws in the editor: cells row by row (0 empty, else
// colour 1..n), the colours, and an undo history of whole pictures. The
// strokes are the board's: a straight run, a rectangle, a flood fill.
class EditorPicture {
public:
    static constexpr int kMaxSide = 255;
    static constexpr int kMaxColours = 15;
    static constexpr size_t kHistory = 200;

    EditorPicture(int width = 15, int height = 15);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint8_t>& Cells() const { return m_cells; }
    uint8_t At(int x, int y) const { return m_cells[size_t(y) * m_width + x]; }
    const std::vector<uint32_t>& Colours() const { return m_colours; } // R + 256 G + 65536 B
    // Grows with every change, so that what is made from the picture knows when it is stale.
    uint64_t Revision() const { return m_revision; }

    // Each change is one step of the history; false when nothing changed.
    bool Resize(int width, int height);
    bool SetColours(const std::vector<uint32_t>& colours); // 1..15; cells of removed colours are emptied
    bool Run(int x0, int y0, int x1, int y1, uint8_t value); // along the longer direction from the start
    bool Rectangle(int x0, int y0, int x1, int y1, uint8_t value);
    bool Fill(int x, int y, uint8_t value);
    bool Replace(int width, int height, const std::vector<uint8_t>& cells, const std::vector<uint32_t>& colours);
    bool Undo();
    bool Redo();
    // A crossword opened for a change starts with nothing to undo.
    void ForgetHistory()
    {
        m_undo.clear();
        m_redo.clear();
    }

    // What was last saved (or opened): whether the picture differs from it.
    void MarkSaved() { m_saved = Snapshot(); }
    bool Modified() const
    {
        return m_width != m_saved.width || m_height != m_saved.height || m_cells != m_saved.cells ||
               m_colours != m_saved.colours;
    }

    PuzzleClues Clues() const { return PuzzleClues::FromPicture(m_cells, m_width, m_height); }
    // The crossword of the picture; false with the reason when it cannot be one.
    bool ToPuzzle(const wxString& title, const wxString& author, NonPuzzle& puzzle, wxString& why) const;

private:
    struct State {
        int width, height;
        std::vector<uint8_t> cells;
        std::vector<uint32_t> colours;
    };
    State Snapshot() const { return {m_width, m_height, m_cells, m_colours}; }
    void Restore(const State& s);
    bool Commit(const State& before);

    int m_width, m_height;
    std::vector<uint8_t> m_cells;
    std::vector<uint32_t> m_colours{0};
    std::vector<State> m_undo, m_redo;
    State m_saved;
    uint64_t m_revision = 0;
};
