#include "web/web_window.h"

#include "core/runs/scenarios.h"
#include "core/runs/start_options.h"
#include "core/form/layout.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

namespace lesson::web {

namespace {

// The page's side of the window (page/web_window.js). Names are the layout's; texts pass as UTF-16 with
// their length in bytes, so that a text need not end in a null.
// Colours pass as "#rrggbb", "" for the runtime's default.
EM_JS(void, pts_set_form, (int width, int height, const char* backColor), {
    Module.page.setForm(width, height, UTF8ToString(backColor));
});
EM_JS(void, pts_add_control,
      (const char* name, const char* kind, const char* container, int left, int top, int width, int height,
       int tabIndex, const char16_t* caption, int captionBytes, const char* backColor, const char* foreColor, int fontPixels,
       int bold, int alignRight),
      {
          Module.page.addControl({
              name : UTF8ToString(name),
              kind : UTF8ToString(kind),
              container : UTF8ToString(container),
              left : left,
              top : top,
              width : width,
              height : height,
              tabIndex : tabIndex,
              caption : UTF16ToString(caption, captionBytes),
              backColor : UTF8ToString(backColor),
              foreColor : UTF8ToString(foreColor),
              fontPixels : fontPixels,
              bold : !!bold,
              alignRight : !!alignRight
          });
      });
EM_JS(void, pts_describe, (const char* name, const char16_t* accessibleName, const char16_t* description), {
    Module.page.describe(UTF8ToString(name), accessibleName ? UTF16ToString(accessibleName) : "",
                         description ? UTF16ToString(description) : "");
});
EM_JS(void, pts_read_as, (const char* name, const char* holder, const char* as), {
    Module.page.readAs(UTF8ToString(name), holder ? UTF8ToString(holder) : "", UTF8ToString(as));
});
EM_JS(void, pts_add_line, (const char* name, const char* colour, int width, double x1, double y1, double x2, double y2), {
    Module.page.addLine(UTF8ToString(name), UTF8ToString(colour), width, x1, y1, x2, y2);
});
EM_JS(void, pts_add_combo_item, (const char16_t* text), { Module.page.addComboItem(UTF16ToString(text)); });
EM_JS(void, pts_set_title, (const char16_t* text), { Module.page.setTitle(UTF16ToString(text)); });
EM_JS(void, pts_set_text, (const char* name, const char16_t* text, int bytes), {
    Module.page.setText(UTF8ToString(name), UTF16ToString(text, bytes));
});
EM_JS(void, pts_move, (const char* name, double left, double top), {
    Module.page.move(UTF8ToString(name), left, top);
});
EM_JS(void, pts_set_line, (const char* name, double x1, double y1, double x2, double y2), {
    Module.page.setLine(UTF8ToString(name), x1, y1, x2, y2);
});
EM_JS(int, pts_is_checked, (const char* name), { return Module.page.isChecked(UTF8ToString(name)) ? 1 : 0; });
EM_JS(int, pts_text_length, (const char* name), { return Module.page.text(UTF8ToString(name)).length; });
// Writes the text and a closing null: capacity counts both, in bytes.
EM_JS(void, pts_get_text, (const char* name, char16_t* buffer, int capacityBytes), {
    stringToUTF16(Module.page.text(UTF8ToString(name)), buffer, capacityBytes);
});
EM_JS(void, pts_set_checked, (const char* name, int checked), {
    Module.page.setChecked(UTF8ToString(name), !!checked);
});
EM_JS(void, pts_set_enabled, (const char* name, int enabled), {
    Module.page.setEnabled(UTF8ToString(name), !!enabled);
});
EM_JS(void, pts_notify, (const char16_t* text, int bytes), {
    Module.page.notify(UTF16ToString(text, bytes));
});
EM_JS(int, pts_has_focus, (const char* name), { return Module.page.hasFocus(UTF8ToString(name)) ? 1 : 0; });
EM_JS(void, pts_focus, (const char* name), { Module.page.focus(UTF8ToString(name)); });
// The layout viewport: a pinch zoom shrinks the visual one (window.innerWidth in Safari) and
// must not refit the stage.
EM_JS(double, pts_viewport_width, (), { return Module.page.viewportSize().width; });
EM_JS(double, pts_viewport_height, (), { return Module.page.viewportSize().height; });
EM_JS(void, pts_caption, (const char* label, const char* control), {
    Module.page.caption(UTF8ToString(label), UTF8ToString(control));
});
EM_JS(void, pts_announce, (const char16_t* text, int bytes), { Module.page.announce(UTF16ToString(text, bytes)); });
EM_JS(void, pts_describe_graph, (const char16_t* text, int bytes), {
    Module.page.describeGraph(UTF16ToString(text, bytes));
});
EM_JS(void, pts_describe_text5, (const char16_t* text, int bytes), {
    Module.page.describeText5(UTF16ToString(text, bytes));
});
EM_JS(void, pts_place_stage, (double factor, double left, double top), {
    Module.page.placeStage(factor, left, top);
});
EM_JS(double, pts_device_scale, (), { return Module.page.deviceScale(); });
EM_JS(void, pts_show_pixels, (const std::uint8_t* pixels, int width, int height, int x, int y, int w, int h), {
    Module.page.showPixels(function() { return HEAPU8; }, pixels, width, height, x, y, w, h);
});
// The text's coverage, rasterised by the browser with the page's font and condensed to the
// given share of its width: a buffer of width × height bytes that the module frees.
EM_JS(std::uint8_t*, pts_text_coverage,
      (const char16_t* text, int bytes, double pixelSize, double condense, int* width, int* height), {
          const coverage = Module.page.textCoverage(UTF16ToString(text, bytes), pixelSize, condense);
          const buffer = _malloc(Math.max(1, coverage.data.length));
          HEAPU8.set(coverage.data, buffer);
          HEAP32[width >> 2] = coverage.width;
          HEAP32[height >> 2] = coverage.height;
          return buffer;
      });
EM_JS(void, pts_loaded, (), { Module.page.loaded(); });
// The link's fragment without its '#', as the address bar holds it (percent-encoded).
EM_JS(char*, pts_link_fragment, (), {
    const fragment = Module.page.linkFragment();
    const size = lengthBytesUTF8(fragment) + 1;
    const buffer = _malloc(size);
    stringToUTF8(fragment, buffer, size);
    return buffer;
});
EM_JS(void, pts_show_notice, (const char16_t* text, int bytes), { Module.page.showNotice(UTF16ToString(text, bytes)); });
// The link fragment of the scene shown, kept up to date: the page copies the link in the tap's
// own handler, since WebKit writes the clipboard only there.
EM_JS(void, pts_set_scene, (const char* fragment), { Module.page.setScene(UTF8ToString(fragment)); });
EM_JS(void, pts_ended, (), { Module.page.ended(); });
EM_JS(void, pts_print_picture, (const std::uint8_t* pixels, int width, int height), {
    Module.page.keepPrintPicture(HEAPU8, pixels, width, height);
});

// The window whose gamen the page prints; there is one, for the life of main's.
WebWindow* printedWindow = nullptr;

int bytes(std::u16string_view text) { return static_cast<int>(text.size() * sizeof(char16_t)); }

void paintText(RasterSurface& surface, const RasterSurface::PrintedText& text) {
    const double k = surface.deviceScale();
    int width = 0, height = 0;
    std::uint8_t* coverage = pts_text_coverage(text.text.data(), bytes(text.text), text.pixelSize * k,
                                               printStretchPercent / 100.0, &width, &height);
    surface.blendCoverage(static_cast<int>(std::lround(text.x * k)), static_cast<int>(std::lround(text.y * k)), width,
                          height, coverage, text.bgrColour);
    std::free(coverage);
}

const layout::Control& gamenRow() { return layout::control("gamen"); }

}  // namespace

// The browser lays the page out for print right after its beforeprint event, so the page
// calls this there and then, while the lesson sleeps in its pump: unlike every event, not
// queued. It only draws gamen's kept drawing again and touches nothing of the lesson.
extern "C" EMSCRIPTEN_KEEPALIVE void pts_draw_gamen_for_print(double deviceScale) {
    if (printedWindow) printedWindow->drawGamenForPrint(deviceScale);
}

WebWindow::WebWindow()
    : platform_([this](const PageEvent& event) { dispatch(event); },
                [this] {
                    showGamen();
                    publishScene();
                }),
      gamen_(layout::pixels(gamenRow().width), layout::pixels(gamenRow().height), gamenRow().backColor,
             fitStage()),
      lesson_(*this, platform_) {
    gamen_.setTextPainter(paintText);
    buildFromLayout();
    printedWindow = this;
}

WebWindow::~WebWindow() { printedWindow = nullptr; }

void WebWindow::drawGamenForPrint(double deviceScale) {
    const double shown = gamen_.deviceScale();
    gamen_.setDeviceScale(deviceScale);
    pts_print_picture(gamen_.pixels(), gamen_.width(), gamen_.height());
    gamen_.setDeviceScale(shown);
    gamen_.takeDirty();
    // Drawn afresh into a new buffer: the page must not show the one it had.
    pts_show_pixels(gamen_.pixels(), gamen_.width(), gamen_.height(), 0, 0, gamen_.width(), gamen_.height());
}

double WebWindow::fitStage() {
    const double width = pts_viewport_width();
    const double height = pts_viewport_height();
    const double factor = layout::fitFactor(width, height);
    pts_place_stage(factor, (width - layout::formWidth * factor) / 2, (height - layout::formHeight * factor) / 2);
    return pts_device_scale();
}

void WebWindow::buildFromLayout() {
    const layout::Window& window = layout::window();
    pts_set_title(window.caption);
    pts_set_form(layout::formWidth, layout::formHeight, layout::hexColour(window.backColor).c_str());
    // Before the controls: a check box's caption is built as its label.
    for (const layout::Caption& caption : layout::captions())
        if (layout::control(caption.control).kind == layout::Kind::CheckBox) pts_caption(caption.label, caption.control);
    for (const layout::Control& c : layout::controls()) {
        pts_add_control(c.name, layout::kindName(c.kind), c.container, layout::pixels(c.left), layout::pixels(c.top),
                        layout::pixels(c.width), layout::pixels(c.height), c.tabIndex, c.caption,
                        bytes(c.caption), layout::hexColour(c.backColor).c_str(), layout::hexColour(c.foreColor).c_str(),
                        c.fontPoints > 0 ? pointsToPixels(c.fontPoints) : 0, c.bold, c.alignRight);
    }
    for (const layout::Line& line : layout::lines())
        pts_add_line(line.name, layout::hexColour(line.borderColor).c_str(), line.borderWidth, layout::pixels(line.x1),
                     layout::pixels(line.y1), layout::pixels(line.x2), layout::pixels(line.y2));
    for (const char16_t* item : layout::comboItems()) pts_add_combo_item(item);
    for (const layout::Accessible& a : layout::accessibleTexts()) pts_describe(a.name, a.accessibleName, a.description);
    for (const layout::ReadingItem& item : layout::readingOrder())
        pts_read_as(item.control, item.in,
                    item.as == layout::ReadAs::Heading ? "heading" : item.as == layout::ReadAs::Group ? "group" : "item");
}

void WebWindow::exec() {
    lesson_.load();
    showGamen();
    pts_loaded();
    // A lesson prepared in the link: a refused one is said in a notice, then the plain start.
    char* fragment = pts_link_fragment();
    const auto prepared = readFragment(fragment);
    std::free(fragment);
    if (const auto* refused = std::get_if<OptionRefusal>(&prepared)) {
        const std::u16string notice = linkRefusalNotice(*refused);
        pts_show_notice(notice.data(), bytes(notice));
    } else {
        lesson_.prepare(std::get<StartOptions>(prepared));
    }
    while (!platform_.quitting()) platform_.doEvents(-1);
    pts_ended();
}

void WebWindow::dispatch(const PageEvent& event) {
    if (event.kind == PageEvent::Kind::KeyDown) {
        lesson_.keyDown(event.keyCode, event.shift);
    } else {
        lesson_.click(event.control);
    }
}

void WebWindow::publishScene() {
    std::string fragment = lesson_.sceneFragment();
    if (fragment == publishedScene_) return;
    pts_set_scene(fragment.c_str());
    publishedScene_ = std::move(fragment);
}

void WebWindow::showGamen() {
    const double k = fitStage();
    if (k != gamen_.deviceScale()) gamen_.setDeviceScale(k);
    const DeviceRect dirty = gamen_.takeDirty();
    if (!dirty.empty())
        pts_show_pixels(gamen_.pixels(), gamen_.width(), gamen_.height(), dirty.x, dirty.y, dirty.width,
                        dirty.height);
}

void WebWindow::setText(TextBox box, std::u16string_view text) {
    pts_set_text(layout::name(box), text.data(), bytes(text));
}

void WebWindow::setTop(TextBox box, int top) { pts_move(layout::name(box), NAN, top); }

void WebWindow::setLeft(TextBox box, int left) { pts_move(layout::name(box), left, NAN); }

void WebWindow::setLine(LineName line, float x1, float y1, float x2, float y2) {
    pts_set_line(layout::name(line), x1, y1, x2, y2);
}

void WebWindow::moveLabel5(int left, int top) { pts_move("Label5", left, top); }

bool WebWindow::isChecked(CheckBox box) const { return pts_is_checked(layout::name(box)) != 0; }

std::u16string WebWindow::combo1Text() const {
    std::u16string text(static_cast<std::size_t>(pts_text_length("Combo1")), u'\0');
    pts_get_text("Combo1", text.data(), bytes(text) + static_cast<int>(sizeof(char16_t)));
    return text;
}

void WebWindow::setCombo1Text(std::u16string_view text) { pts_set_text("Combo1", text.data(), bytes(text)); }

void WebWindow::setChecked(CheckBox box, bool checked) { pts_set_checked(layout::name(box), checked); }

void WebWindow::setEnabled(StepButton button, bool enabled) { pts_set_enabled(layout::name(button), enabled); }

bool WebWindow::hasFocus(StepButton button) const { return pts_has_focus(layout::name(button)) != 0; }

void WebWindow::focus(StepButton button) { pts_focus(layout::name(button)); }

void WebWindow::focusText5() { pts_focus("Text5"); }

void WebWindow::announce(std::u16string_view text) { pts_announce(text.data(), bytes(text)); }

void WebWindow::describeGraph(std::u16string_view text) { pts_describe_graph(text.data(), bytes(text)); }

void WebWindow::describeText5(std::u16string_view text) { pts_describe_text5(text.data(), bytes(text)); }

void WebWindow::notify(std::u16string_view notice) {
    pts_notify(notice.data(), bytes(notice));
}

}  // namespace lesson::web
