// The one window of the lesson on the desktop, `Form1`: the controls of the stored layout,
// shown at the window's scale, and the lesson (core/runs/lesson.h) that works on them. The map
// of the rooms and their layers is docs/architecture.md.
//
// Beyond LessonWindow, what the lesson needs of a window, Form1 gives the desktop:
//   - the window built from the layout table (main_window.cpp), at any size through one
//     mapping, FormScale, opening to fit the screen (main_window_scaling.cpp);
//   - full screen: F11 toggles it, Escape leaves it, --fullscreen starts in it;
//   - key preview: each key press seen once by the lesson before the focused control, a held
//     key pressing a button once, Return and Enter pressing the focused button; a click on a
//     check box's caption ticks it;
//   - the graph's menu and keys (graph_picture.h): copy (Ctrl+C), save as PNG, print the
//     worksheet or its answer key (Ctrl+P), from gamen drawn afresh at any scale
//     (gamenAt, main_window_gamen_at_scale.cpp; worksheet.h);
//   - names, descriptions and the run's sentences for screen readers (accessibility.h);
//   - closing: the window's frame, `end` or a termination signal end the lesson alike.
// LessonWindow itself is implemented in main_window_lesson_window.cpp.
// Everything runs on the GUI thread. A run is one long click handler that pumps events while
// it waits, so every other handler, runs included, can run nested inside it.
#pragma once

#include "core/seam/lesson_window.h"
#include "core/seam/platform.h"
#include "desktop/seam/key_presses.h"
#include "desktop/seam/line_control.h"
#include "desktop/seam/surface.h"
#include "core/runs/lesson.h"
#include "desktop/look/scaled_form.h"
#include "desktop/window/form_scale.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lesson {

class Form1 final : public QWidget, public LessonWindow, public ScaledForm {
public:
    // Builds the window from the layout and performs Load; the caller shows it.
    explicit Form1(Platform& platform);
    ~Form1() override;

    Lesson& lesson() { return lesson_; }
    const Lesson& lesson() const { return lesson_; }

    // The controls under their layout names, for the window's own files, tests and tools.
    struct Controls {
        // Labels: Label6 and Label4 the heading, Label1 and Label2 around Text1, Label7,
        // Label19, Label9 and Label10 name the check boxes, Label3 the speed box, Label5 "(分)".
        QLabel *Label6, *Label4, *Label1, *Label2, *Label7, *Label19, *Label9, *Label10, *Label3, *Label5;
        // Text1 the minute display; Text2 the time label; Text3 and Text4 the position labels
        // of the first and the second traveller; Text5 takes the focus during a run, unseen.
        QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5;
        // syoki 初期 "初期画面" reset; the run buttons, 1 for 自動 automatic and 2 for 手動
        // manual; modoru 戻る "←" and tugihe 次へ "→" the steps; end "終  了".
        QPushButton *syoki, *a1, *b1, *bus1, *ab1, *abus1, *a2, *b2, *bus2, *ab2, *abus2, *modoru, *tugihe, *end;
        QGroupBox *Frame1, *Frame2;  // "自動" and "手動"
        // iti 位置 position lines, atai2 their 値 values; jikan 時間 time line, atai its 値 value.
        QCheckBox *iti, *atai2, *jikan, *atai;
        QComboBox* Combo1;  // 表示速度, the display speed
        Surface* gamen;     // 画面, the graph
        // Line4 A's position line, Line3 B's, Line5 the bus's (each element 1 of a one-element
        // control array); Line6 the time line.
        LineControl *Line3, *Line4, *Line5, *Line6;
    };
    const Controls& ui() const { return ui_; }

    // Any control of the layout by its name (nullptr for the line controls).
    QWidget* control(const char* name) const;

    // LessonWindow: the lesson's view of the controls, in form pixels.
    DrawingSurface& gamen() override;
    void setText(TextBox box, std::u16string_view text) override;
    void setTop(TextBox box, int top) override;
    void setLeft(TextBox box, int left) override;
    void setLine(LineName line, float x1, float y1, float x2, float y2) override;
    void moveLabel5(int left, int top) override;
    bool isChecked(CheckBox box) const override;
    std::u16string combo1Text() const override;
    void setCombo1Text(std::u16string_view text) override;
    void setChecked(CheckBox box, bool checked) override;
    void setEnabled(StepButton button, bool enabled) override;
    using QWidget::setEnabled;
    bool hasFocus(StepButton button) const override;
    using QWidget::hasFocus;
    void focus(StepButton button) override;
    void focusText5() override;
    // Text5, which has the focus during a run, tells the sentence to a screen reader as its
    // text (accessibility.h); gamen tells what it shows as its description.
    void announce(std::u16string_view text) override;
    void describeGraph(std::u16string_view text) override;
    void describeText5(std::u16string_view text) override;
    void notify(std::u16string_view notice) override;

    // Where a control lies in form pixels, relative to its container; the window shows it at
    // its current scale.
    QPoint formPos(const QWidget& control) const;
    void moveTo(QWidget& control, QPoint formPos);

    // The scale at which the window shows the form: a pure function of the window's size.
    const FormScale& formScale() const { return scale_; }
    // ScaledForm: the look scales its fixed-pixel metrics by it.
    double formScaleFactor() const override { return scale_.factor(); }
    // Sizes the window for the screen it opens on: at scale 1 where the screen's free area
    // holds the form, else at the largest scale that fits, so that every control is on screen.
    void fitToAvailableScreen();
    void toggleFullScreen();
    // gamen as this window shows it at `scale` (form pixels × scale, in device pixels): the
    // drawing, the line controls and the controls over them, each drawn at that scale,
    // whatever the window's own size. For a printed page; the screen is left as it is. The
    // controls named in `leftOut` are not drawn.
    QImage gamenAt(double scale, const QStringList& leftOut = {});

    // The Click of `end`, and closing the window: the lesson ends (every wait returns at
    // once, every run returns at its next check), the window closes, the main loop returns 0.
    void endProgram();
    bool ended() const { return lesson_.ended(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // How a caption is fitted, at every scale: to the control's box (an auto-sized label's
    // box also reaching down to the caption's ink), or inside a button's edge.
    enum class CaptionFit { None, Box, AutoSizedBox, ButtonFace };
    // A control's stored place and font, from which it is shown at any scale.
    struct Placement {
        QWidget* control;
        QWidget* container;
        QRect storedRect;  // the layout's place, relative to the container, in form pixels
        QRect formRect;    // where the lesson has moved it since
        QFont font;      // at scale 1, before any fitting
        QString caption;
        CaptionFit fit;
    };
    void place(QWidget* control, QWidget* container, const QRect& formRect, const QString& caption, CaptionFit fit);
    QRect shownRect(const Placement& placement) const;  // in its container, at the current scale
    QRect shownRect(const Placement& placement, const FormScale& scale) const;
    void showAtScale(const Placement& placement);
    // Geometry and font of `placement` at `scale`, given to `control` (itself or a stand-in).
    void showAt(const Placement& placement, QWidget& control, const FormScale& scale) const;
    // A new control made from the layout row of `control`, in `container`.
    static QWidget* makeLike(const QWidget& control, QWidget* container);
    QPoint formOrigin(const QWidget* container) const;  // the container's top-left in the form
    void applyScale(const FormScale& scale);

    void buildFromLayout();
    void bindEvents();
    template <typename T>
    T* find(const char* name) const {
        T* widget = qobject_cast<T*>(controls_.at(name));
        if (!widget) std::abort();  // the layout and the window disagree: a programming error
        return widget;
    }
    void findLessonControls();
    QLineEdit* textBox(TextBox box) const;
    QPushButton* stepButton(StepButton button) const;
    // The Click of a command button: the lesson's, and the window closes when it ended.
    void click(const char* control);
    // Key preview serves the window and its controls, never a dialog or a menu of its own.
    bool servesKeysOf(const QWidget* receiver) const;

    Lesson lesson_;
    Controls ui_{};
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, LineControl*> lineControlsByName_;
    // The controls that the lesson names by its enumerations, in their order.
    std::array<QLineEdit*, 4> textBoxes_{};
    std::array<QCheckBox*, 4> checkBoxes_{};
    std::array<QPushButton*, 2> stepButtons_{};
    std::array<LineControl*, 4> lineControls_{};
    std::vector<Placement> placements_;  // containers before their children
    std::map<const QWidget*, std::size_t> placementOf_;
    FormScale scale_;
    KeyPresses keyPresses_;
};

}  // namespace lesson
