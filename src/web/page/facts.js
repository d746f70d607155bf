// What the page takes from the core, put in when the page is put together (the layout_facts
// program's output): gamen's size, the menu's labels, the line breaks that a single-line box
// drops, and the worksheet and its answer key as the core lays them out.
export const facts = /*@FACTS@*/ null;
