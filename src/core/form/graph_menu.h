// The graph's menu, as each front end offers it on gamen: its entries' labels. The desktop
// has all but the scene's link, which only the page can hand on.
#pragma once

namespace lesson::layout::graph_menu {

inline constexpr char16_t copy[] = u"グラフをコピー";
inline constexpr char16_t save[] = u"グラフを画像として保存…";
inline constexpr char16_t sceneLink[] = u"この場面のリンクをコピー";
inline constexpr char16_t print[] = u"ワークシートを印刷…";
inline constexpr char16_t printAnswers[] = u"解答つきワークシートを印刷…";

}  // namespace lesson::layout::graph_menu
