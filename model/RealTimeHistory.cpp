/*
 * Turns the pages' undo and redo stacks into one XML text and back. Write gives a page a node with
 * its sizes, its start moment and its position in the vector, and below that one element per step,
 * holding the step's commands. Read finds the page again by that position and pushes the steps in
 * document order, so a stack comes back in the order it was written. Both clear the modified flag
 * of the boards they handle.
 */
#include "model/RealTimeHistory.h"
#include "base/Cp1251.h"
#include "model/NGBaseCommand.h"
#include "model/NGPage.h"
#include "base/TextNumber.h"
#include "base/XmlReader.h"
#include "base/XmlWriter.h"

#include <cstring>

namespace {

const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";

// The tag is what later tells Read which stack a step belongs to.
void WriteSteps(pugi::xml_node& page, const char* tag, const std::vector<EditStep>& steps)
{
    for (const EditStep& step : steps) {
        pugi::xml_node node = page.append_child(tag);
        node.append_attribute("time") = std::to_string(step.elapsed).c_str();
        for (const auto& command : step.commands) command->WriteXml(node);
    }
}

} // namespace

std::string RealTimeHistory::Write(std::vector<NGPage>& pages)
{
    pugi::xml_document doc;
    XmlWriter::Declare(doc);
    pugi::xml_node root = doc.append_child("pages");
    for (size_t i = 0; i < pages.size(); ++i) {
        NGPage& page = pages[i];
        // Has to come before the "time" attribute below, which is formatted from the start moment.
        page.board.EnsureStartMoment();
        pugi::xml_node node = root.append_child("page");
        node.append_attribute("width") = page.width;
        node.append_attribute("height") = page.height;
        node.append_attribute("dx") = page.rowDepth;
        node.append_attribute("dy") = page.columnDepth;
        node.append_attribute("time") = page.board.startMoment.Format(kTimeFormat).utf8_string().c_str();
        node.append_attribute("number") = std::to_string(i).c_str();
        WriteSteps(node, "undo", page.board.undoStack);
        WriteSteps(node, "redo", page.board.redoStack);
        page.board.modified = false;
    }
    return XmlWriter::Lines(doc);
}

bool RealTimeHistory::Read(const std::string& xml, std::vector<NGPage>& pages)
{
    pugi::xml_document doc;
    if (!XmlReader::Parse(xml, doc)) return false;
    for (pugi::xml_node pageNode : doc.document_element().children()) {
        if (pageNode.type() != pugi::node_element) continue;
        const int64_t index = TextNumber::LeadingSigned(pageNode.attribute("number").value());
        // The lower bound is tested on the signed value, before the conversion to size_t. With
        // three pages the numbers 0 to 2 pass.
        if (index < 0 || size_t(index) >= pages.size()) continue;
        NGBoard& board = pages[size_t(index)].board;
        if (!board.playable) continue; // not prepared for play: its history is not read
        wxDateTime moment;
        const wxString time = Cp1251::Text(pageNode.attribute("time").value());
        wxString::const_iterator end;
        // A time that does not parse leaves the board's start moment as it was.
        if (moment.ParseFormat(time, kTimeFormat, &end)) board.startMoment = moment;
        for (pugi::xml_node stepNode : pageNode.children()) {
            if (stepNode.type() != pugi::node_element) continue;
            EditStep step;
            step.elapsed = uint32_t(TextNumber::LeadingSigned(stepNode.attribute("time").value()));
            for (pugi::xml_node command : stepNode.children())
                if (command.type() == pugi::node_element)
                    if (auto read = board.ReadCommand(command)) step.commands.push_back(std::move(read));
            // A step none of whose commands could be read is dropped, rather than kept as an undo
            // that changes nothing.
            if (step.commands.empty()) continue;
            (std::strcmp(stepNode.name(), "undo") == 0 ? board.undoStack : board.redoStack).push_back(std::move(step));
        }
        board.modified = false;
    }
    return true;
}
