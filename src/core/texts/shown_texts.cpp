#include "core/texts/shown_texts.h"

#include "core/form/layout.h"
#include "core/runs/announcements.h"
#include "core/runs/lesson.h"
#include "core/runs/start_options.h"
#include "core/sheet/worksheet.h"

#include <string_view>
#include <variant>

namespace lesson {

namespace {

void add(std::vector<std::u16string>& texts, const char16_t* text) {
    if (text) texts.emplace_back(text);
}

// One link of each refusal: the message quotes at most shownLength characters of the value,
// cut with "…". What it quotes is the link's own text, in any script (and a byte that is no
// part of a character as U+FFFD), which only the device's fonts can show.
constexpr std::string_view refusedLinks[] = {
    "nosuch=1", "speed=fast", "show=all", "run=c1", "minute=x", "run=a2&minute=99",
    "speed=1&speed=2", "minute=3",
    "speed=1234567890123456789012345678901234567890123456789012345678901234567890",
};

}  // namespace

std::vector<std::u16string> everyShownText() {
    std::vector<std::u16string> texts;
    for (const layout::Control& c : layout::controls()) add(texts, c.caption);
    for (const char16_t* item : layout::comboItems()) add(texts, item);
    for (const layout::Accessible& a : layout::accessibleTexts()) {
        add(texts, a.accessibleName);
        add(texts, a.description);
    }
    texts.emplace_back(layout::manualKeysHint);

    const RunWhereabouts everyone = {Whereabouts{3400}, Whereabouts{4000, true}, Whereabouts{1200}};
    texts.push_back(minuteAnnouncement(12, everyone));
    texts.push_back(shortMinuteAnnouncement(40));
    texts.push_back(runEndedAnnouncement(80, everyone));
    DrawnLines none;
    texts.push_back(none.graphDescription());
    DrawnLines all;
    for (const Traveller who : {Traveller::A, Traveller::B, Traveller::Bus}) {
        all.drawnTo(who, 0, 4000);
        all.drawnTo(who, 10, 3000);
    }
    texts.push_back(all.graphDescription());

    texts.push_back(Lesson::nestingLimitNotice());
    for (const std::string_view link : refusedLinks) {
        const auto read = readFragment(link);
        if (const auto* refused = std::get_if<OptionRefusal>(&read)) texts.push_back(linkRefusalNotice(*refused));
    }

    for (const bool answers : {false, true}) {
        const sheet::Page page = sheet::page(answers);
        texts.emplace_back(page.title);
        for (const sheet::Text& t : page.texts) texts.emplace_back(t.text);
    }
    return texts;
}

}  // namespace lesson
