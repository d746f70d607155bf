#include "window/accessibility.h"

#include "window/main_window.h"

#include "platform/qt/look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lesson {

namespace {

void name(QWidget* widget, const char16_t* text, const char16_t* description = nullptr) {
    widget->setAccessibleName(qs(text));
    if (description) widget->setAccessibleDescription(qs(description));
}

// The run buttons keep their captions as names; the captions repeat in both groups, and a1,
// ab1, a2 and ab2 are not children of their frame, so only the description tells the group.
void describeRunButtons(Form1& form) {
    const std::pair<QPushButton*, const char16_t*> buttons[] = {
        {form.ui().a1, u"自動：Ａさん"},         {form.ui().b1, u"自動：Ｂさん"},  {form.ui().bus1, u"自動：バス"},
        {form.ui().ab1, u"自動：Ａさん・Ｂさん"}, {form.ui().abus1, u"自動：Ａさん・バス"},
        {form.ui().a2, u"手動：Ａさん"},         {form.ui().b2, u"手動：Ｂさん"},  {form.ui().bus2, u"手動：バス"},
        {form.ui().ab2, u"手動：Ａさん・Ｂさん"}, {form.ui().abus2, u"手動：Ａさん・バス"},
    };
    for (const auto& [button, description] : buttons) button->setAccessibleDescription(qs(description));
}

}  // namespace

void describeForAssistiveTechnology(Form1& form) {
    // The check boxes' stored captions ("Check1", ...) are never shown; the labels beside them
    // name a row and a column each, which a screen reader does not combine.
    name(form.ui().iti, u"位置の線を表示");
    name(form.ui().atai2, u"位置の値を表示");
    name(form.ui().jikan, u"時間の線を表示");
    name(form.ui().atai, u"時間の値を表示");
    form.ui().Label7->setBuddy(form.ui().iti);
    form.ui().Label19->setBuddy(form.ui().atai2);
    form.ui().Label9->setBuddy(form.ui().jikan);
    form.ui().Label10->setBuddy(form.ui().atai);

    name(form.ui().tugihe, u"1分進める", u"手動のときは右矢印キーでも進めます");
    name(form.ui().modoru, u"1分戻す", u"手動のときは左矢印キーでも戻せます");
    form.ui().syoki->setAccessibleDescription(qs(u"グラフを消して最初の画面に戻す"));
    describeRunButtons(form);

    name(form.ui().Text1, u"Ａさんが出発してからの時間（分）");
    form.ui().Label1->setBuddy(form.ui().Text1);
    name(form.ui().Combo1, u"表示速度（ミリ秒）", u"自動のとき1分進むのにかける時間");
    // On Linux Qt reads an editable combo box's text as its name; the field it edits and the
    // label relation carry the name instead.
    if (QLineEdit* field = form.ui().Combo1->lineEdit()) name(field, u"表示速度（ミリ秒）");
    form.ui().Label3->setBuddy(form.ui().Combo1);

    name(form.ui().gamen, u"グラフ",
         u"横軸はＡさんが出発してからの時間（分）、縦軸は道のり（m）。Ａさん、Ｂさん、バスの進み方を線で表す");
    name(form.ui().Text2, u"時間の値（分）");
    name(form.ui().Text3, u"位置の値（m）");
    name(form.ui().Text4, u"二つ目の位置の値（m）");
    // Every run moves the focus here, out of sight: the name tells what the keys do now.
    name(form.ui().Text5, u"グラフの実行中", u"手動のときは右矢印キーで1分進め、左矢印キーで1分戻す");
}

}  // namespace lesson
