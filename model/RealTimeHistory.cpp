#include "model/RealTimeHistory.h"
#include "model/NGBaseCommand.h"
#include "model/NGPage.h"
#include "base/TextNumber.h"
#include "base/XmlReader.h"

#include <cstring>

namespace {

const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";

void WriteSteps(std::string& out, const char* tag, const std::vector<EditStep>& steps)
{
    for (const EditStep& step : steps) {
        out += std::string("<") + tag + " time=\"" + std::to_string(step.elapsed) + "\">\n";
        for (const auto& command : step.commands) command->WriteXml(out);
        out += std::string("</") + tag + ">\n";
    }
}

} // namespace

std::string RealTimeHistory::Write(std::vector<NGPage>& pages)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pages>\n";
    for (size_t i = 0; i < pages.size(); ++i) {
        NGPage& page = pages[i];
        page.board.EnsureStartMoment();
        out += "<page width=\"" + std::to_string(page.width) + "\" height=\"" + std::to_string(page.height) +
               "\" dx=\"" + std::to_string(page.rowDepth) + "\" dy=\"" + std::to_string(page.columnDepth) +
               "\" time=\"" + std::string(page.board.startMoment.Format(kTimeFormat).utf8_str()) + "\" number=\"" +
               std::to_string(i) + "\">\n";
        WriteSteps(out, "undo", page.board.undoStack);
        WriteSteps(out, "redo", page.board.redoStack);
        out += "</page>\n";
        page.board.modified = false;
    }
    out += "</pages>\n";
    return out;
}

bool RealTimeHistory::Read(const std::string& xml, std::vector<NGPage>& pages)
{
    pugi::xml_document doc;
    if (!XmlReader::Parse(xml, doc)) return false;
    for (pugi::xml_node pageNode : doc.document_element().children()) {
        if (pageNode.type() != pugi::node_element) continue;
        const int64_t index = TextNumber::LeadingSigned(pageNode.attribute("number").value());
        if (index < 0 || size_t(index) >= pages.size()) continue;
        NGBoard& board = pages[size_t(index)].board;
        if (!board.playable) continue; // not prepared for play: its history is not read
        wxDateTime moment;
        const wxString time = wxString::FromUTF8(pageNode.attribute("time").value());
        wxString::const_iterator end;
        if (moment.ParseFormat(time, kTimeFormat, &end)) board.startMoment = moment;
        for (pugi::xml_node stepNode : pageNode.children()) {
            if (stepNode.type() != pugi::node_element) continue;
            EditStep step;
            step.elapsed = uint32_t(TextNumber::LeadingSigned(stepNode.attribute("time").value()));
            for (pugi::xml_node command : stepNode.children())
                if (command.type() == pugi::node_element)
                    if (auto read = board.ReadCommand(command)) step.commands.push_back(std::move(read));
            if (step.commands.empty()) continue;
            (std::strcmp(stepNode.name(), "undo") == 0 ? board.undoStack : board.redoStack).push_back(std::move(step));
        }
        board.modified = false;
    }
    return true;
}
