#pragma once
#include <string>

class NGPage;

// Reads a page from the text of one page element; false when refused.
bool PageFromXml(const std::string& xml, NGPage& page, int number = 1);
// A page element with the given attributes (raw text) and solution rows.
std::string PageXml(const std::string& attributes, const std::string& text, const std::string& children = "");
