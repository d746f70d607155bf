// Prints, as JSON, what the page is put together with from the core: the lesson's name from
// the window's heading and the form's colour for the installable site's manifest, the text
// boxes' sizes in form pixels for their edges' pictures, gamen's size, the line breaks that a
// single-line box drops, the graph menu's labels, the worksheet and its answer key as the core
// lays them out, and every text the module can show, for the font. Run with node at build time.
#include "core/form/graph_menu.h"
#include "core/form/layout.h"
#include "core/basic/conversions.h"
#include "core/sheet/worksheet.h"
#include "core/texts/shown_texts.h"

#include <cstdio>
#include <string>

namespace {

// The layout's captions and the worksheet's texts lie in the Basic Multilingual Plane.
std::string utf8(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        const auto c = static_cast<unsigned>(unit);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A JSON string: quotes, backslashes and control characters (a notice's line break) escaped.
std::string json(std::u16string_view text) {
    std::string out = "\"";
    for (const char c : utf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void printPage(const lesson::sheet::Page& page) {
    using namespace lesson::sheet;
    std::printf("{\"title\": %s, \"graph\": [%g, %g, %g, %g], \"texts\": [", json(page.title).c_str(), page.graph.x,
                page.graph.y, page.graph.width, page.graph.height);
    const char* separator = "";
    for (const Text& t : page.texts) {
        const char* align = t.align == Align::Left ? "left" : t.align == Align::Centre ? "center" : "right";
        std::printf("%s[%g, %g, %g, %g, %s, %g, %s, \"%s\"]", separator, t.x, t.y, t.width, t.height,
                    json(t.text).c_str(), t.size, t.bold ? "true" : "false", align);
        separator = ", ";
    }
    std::printf("], \"rules\": [");
    separator = "";
    for (const Rule& r : page.rules) {
        std::printf("%s[%g, %g, %g, %g, %g, %u]", separator, r.x1, r.y1, r.x2, r.y2, r.width, r.grey);
        separator = ", ";
    }
    std::printf("]}");
}

}  // namespace

int main() {
    using namespace lesson::layout;
    std::printf("{\"heading\": \"%s\", \"subheading\": \"%s\", \"formColour\": \"%s\", \"textBoxes\": {",
                utf8(control("Label6").caption).c_str(), utf8(control("Label4").caption).c_str(),
                hexColour(window().backColor).c_str());
    const char* separator = "";
    for (const Control& c : controls()) {
        if (c.kind != Kind::TextBox) continue;
        std::printf("%s\"%s\": [%d, %d]", separator, c.name, pixels(c.width), pixels(c.height));
        separator = ", ";
    }
    const Control& gamen = control("gamen");
    std::printf("}, \"gamen\": {\"width\": %d, \"height\": %d}", pixels(gamen.width), pixels(gamen.height));
    std::printf(", \"lineBreaks\": %s", json(lesson::lineBreaks).c_str());
    {
        namespace menu = graph_menu;
        std::printf(", \"menu\": {\"copy\": %s, \"save\": %s, \"link\": %s, \"print\": %s, \"printAnswers\": %s}",
                    json(menu::copy).c_str(), json(menu::save).c_str(), json(menu::sceneLink).c_str(),
                    json(menu::print).c_str(), json(menu::printAnswers).c_str());
    }
    std::printf(", \"worksheets\": {\"sheet\": ");
    printPage(lesson::sheet::page(false));
    std::printf(", \"key\": ");
    printPage(lesson::sheet::page(true));
    std::printf("}, \"texts\": [");
    separator = "";
    for (const std::u16string& text : lesson::everyShownText()) {
        std::printf("%s%s", separator, json(text).c_str());
        separator = ", ";
    }
    std::printf("]}\n");
    return 0;
}
