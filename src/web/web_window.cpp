#include "web/web_window.h"

#include "core/runs/scenarios.h"
#include "core/form/layout.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lesson::web {

namespace {

// The page's side of the window (page.js). Names are the layout's; texts pass as UTF-16.
EM_JS(void, pts_add_control,
      (const char* name, int kind, const char* container, int left, int top, int width, int height, int tabIndex,
       const char16_t* caption, int captionLength, int backColor, int foreColor, double points, int bold,
       int alignRight),
      {
          Module.page.addControl({
              name : UTF8ToString(name),
              kind : kind,
              container : UTF8ToString(container),
              left : left,
              top : top,
              width : width,
              height : height,
              tabIndex : tabIndex,
              caption : String.fromCharCode.apply(null, HEAPU16.subarray(caption >> 1, (caption >> 1) + captionLength)),
              backColor : backColor >>> 0,
              foreColor : foreColor >>> 0,
              points : points,
              bold : !!bold,
              alignRight : !!alignRight
          });
      });
EM_JS(void, pts_describe, (const char* name, const char16_t* accessibleName, const char16_t* description), {
    function text(p) {
        if (!p) return "";
        let s = "";
        for (let i = p >> 1; HEAPU16[i]; ++i) s += String.fromCharCode(HEAPU16[i]);
        return s;
    }
    Module.page.describe(UTF8ToString(name), text(accessibleName), text(description));
});
EM_JS(void, pts_add_line, (const char* name, int colour, int width, double x1, double y1, double x2, double y2), {
    Module.page.addLine(UTF8ToString(name), colour >>> 0, width, x1, y1, x2, y2);
});
EM_JS(void, pts_add_combo_item, (const char16_t* text, int length), {
    Module.page.addComboItem(String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)));
});
EM_JS(void, pts_set_title, (const char16_t* text, int length), {
    document.title = String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length));
});
EM_JS(void, pts_set_text, (const char* name, const char16_t* text, int length), {
    Module.page.setText(UTF8ToString(name),
                        String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)));
});
EM_JS(void, pts_move, (const char* name, double left, double top), {
    Module.page.move(UTF8ToString(name), left, top);
});
EM_JS(void, pts_set_line, (const char* name, double x1, double y1, double x2, double y2), {
    Module.page.setLine(UTF8ToString(name), x1, y1, x2, y2);
});
EM_JS(int, pts_is_checked, (const char* name), { return Module.page.isChecked(UTF8ToString(name)) ? 1 : 0; });
EM_JS(int, pts_text_length, (const char* name), { return Module.page.text(UTF8ToString(name)).length; });
EM_JS(void, pts_get_text, (const char* name, char16_t* buffer, int capacity), {
    const text = Module.page.text(UTF8ToString(name));
    for (let i = 0; i < text.length && i < capacity; ++i) HEAPU16[(buffer >> 1) + i] = text.charCodeAt(i);
});
EM_JS(void, pts_set_enabled, (const char* name, int enabled), {
    Module.page.setEnabled(UTF8ToString(name), !!enabled);
});
EM_JS(void, pts_focus, (const char* name), { Module.page.focus(UTF8ToString(name)); });
EM_JS(double, pts_device_scale, (), { return Module.page.deviceScale(); });
EM_JS(void, pts_show_pixels, (const std::uint8_t* pixels, int width, int height, int x, int y, int w, int h), {
    Module.page.showPixels(function() { return HEAPU8; }, pixels, width, height, x, y, w, h);
});
// The text's coverage, rasterised by the browser with the page's font: a buffer of
// width × height bytes that the module frees.
EM_JS(std::uint8_t*, pts_text_coverage, (const char16_t* text, int length, double pixelSize, int* width, int* height), {
    const coverage = Module.page.textCoverage(
        String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)), pixelSize);
    const buffer = _malloc(Math.max(1, coverage.data.length));
    HEAPU8.set(coverage.data, buffer);
    HEAP32[width >> 2] = coverage.width;
    HEAP32[height >> 2] = coverage.height;
    return buffer;
});
EM_JS(void, pts_loaded, (), { Module.page.loaded(); });
EM_JS(void, pts_ended, (), { Module.page.ended(); });

int length(std::u16string_view text) { return static_cast<int>(text.size()); }

const char* name(TextBox box) {
    switch (box) {
        case TextBox::Text1: return "Text1";
        case TextBox::Text2: return "Text2";
        case TextBox::Text3: return "Text3";
        case TextBox::Text4: return "Text4";
    }
    return "Text1";
}

const char* name(LineName line) {
    switch (line) {
        case LineName::Line3: return "Line3";
        case LineName::Line4: return "Line4";
        case LineName::Line5: return "Line5";
        case LineName::Line6: return "Line6";
    }
    return "Line3";
}

const char* name(CheckBox box) {
    switch (box) {
        case CheckBox::iti: return "iti";
        case CheckBox::atai2: return "atai2";
        case CheckBox::jikan: return "jikan";
        case CheckBox::atai: return "atai";
    }
    return "iti";
}

void paintText(RasterSurface& surface, const RasterSurface::PrintedText& text) {
    const double k = surface.deviceScale();
    int width = 0, height = 0;
    std::uint8_t* coverage =
        pts_text_coverage(text.text.data(), length(text.text), text.pixelSize * k, &width, &height);
    surface.blendCoverage(static_cast<int>(std::lround(text.x * k)), static_cast<int>(std::lround(text.y * k)), width,
                          height, coverage, text.bgrColour);
    std::free(coverage);
}

}  // namespace

WebWindow::WebWindow()
    : platform_([this](const PageEvent& event) { dispatch(event); }, [this] { showGamen(); }),
      gamen_(801, 481, 0xC0FFFF, pts_device_scale()),
      lesson_(*this, platform_) {
    gamen_.setTextPainter(paintText);
    buildFromLayout();
}

void WebWindow::buildFromLayout() {
    const layout::Window& window = layout::window();
    pts_set_title(window.caption, length(std::u16string_view(window.caption)));
    for (const layout::Control& c : layout::controls()) {
        pts_add_control(c.name, static_cast<int>(c.kind), c.container, layout::pixels(c.left), layout::pixels(c.top),
                        layout::pixels(c.width), layout::pixels(c.height), c.tabIndex, c.caption,
                        length(std::u16string_view(c.caption)), static_cast<int>(c.backColor),
                        static_cast<int>(c.foreColor), c.fontPoints, c.bold, c.alignRight);
    }
    for (const layout::Line& line : layout::lines())
        pts_add_line(line.name, static_cast<int>(line.borderColor), line.borderWidth, layout::pixels(line.x1),
                     layout::pixels(line.y1), layout::pixels(line.x2), layout::pixels(line.y2));
    for (const char16_t* item : layout::comboItems()) pts_add_combo_item(item, length(std::u16string_view(item)));
    for (const layout::Accessible& a : layout::accessibleTexts()) pts_describe(a.name, a.accessibleName, a.description);
}

void WebWindow::exec() {
    lesson_.load();
    showGamen();
    pts_loaded();
    while (!platform_.quitting()) platform_.doEvents(-1);
    pts_ended();
}

void WebWindow::dispatch(const PageEvent& event) {
    if (event.kind == PageEvent::Kind::KeyDown) {
        lesson_.keyDown(event.keyCode, event.shift);
        return;
    }
    const std::string& control = event.control;
    if (control == "end") {
        lesson_.end();
    } else if (control == "syoki") {
        lesson_.reset();
    } else if (control == "tugihe") {
        lesson_.tugiheClick();
    } else if (control == "modoru") {
        lesson_.modoruClick();
    } else {
        for (const Scenario& scenario : scenarios())
            if (control == scenario.button) lesson_.run(scenario);
    }
}

void WebWindow::showGamen() {
    const double k = pts_device_scale();
    if (k != gamen_.deviceScale()) gamen_.setDeviceScale(k);
    const DeviceRect dirty = gamen_.takeDirty();
    if (!dirty.empty())
        pts_show_pixels(gamen_.pixels(), gamen_.width(), gamen_.height(), dirty.x, dirty.y, dirty.width,
                        dirty.height);
}

void WebWindow::setText(TextBox box, std::u16string_view text) { pts_set_text(name(box), text.data(), length(text)); }

void WebWindow::setTop(TextBox box, int top) { pts_move(name(box), NAN, top); }

void WebWindow::setLeft(TextBox box, int left) { pts_move(name(box), left, NAN); }

void WebWindow::setLine(LineName line, float x1, float y1, float x2, float y2) {
    pts_set_line(name(line), x1, y1, x2, y2);
}

void WebWindow::moveLabel5(int left, int top) { pts_move("Label5", left, top); }

bool WebWindow::isChecked(CheckBox box) const { return pts_is_checked(name(box)) != 0; }

std::u16string WebWindow::combo1Text() const {
    std::u16string text(static_cast<std::size_t>(pts_text_length("Combo1")), u'\0');
    pts_get_text("Combo1", text.data(), static_cast<int>(text.size()));
    return text;
}

void WebWindow::setEnabled(StepButton button, bool enabled) {
    pts_set_enabled(button == StepButton::tugihe ? "tugihe" : "modoru", enabled);
}

void WebWindow::focusText5() { pts_focus("Text5"); }

}  // namespace lesson::web
