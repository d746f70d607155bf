// The page's bundler (src/web/build/bundle.mjs): modules in the order their imports set, in
// one scope that leaks nothing, and a refusal, naming the file, of whatever it would bundle
// wrongly. The page's own modules bundle, and import in node as they are.
// Usage: node bundle_test.mjs
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import vm from "node:vm";

import { BundleError, bundle } from "../../src/web/build/bundle.mjs";

const PAGE = new URL("../../src/web/page/", import.meta.url);

// Writes `files` (name -> text) into a fresh folder and bundles its main.js.
function bundleOf(files) {
  const folder = mkdtempSync(join(tmpdir(), "bundle-"));
  try {
    for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text);
    return bundle(join(folder, "main.js"));
  } finally {
    rmSync(folder, { recursive: true });
  }
}

// Runs a bundle; what it logs, in order.
function run(script) {
  const logged = [];
  vm.runInNewContext(script, { log: (text) => logged.push(text) });
  return logged;
}

describe("bundling", () => {
  test("each module comes after what it imports, once, whatever the order of the imports", () => {
    const script = bundleOf({
      "main.js": 'import { b } from "./b.js";\nimport { a } from "./a.js";\nlog(`main ${a} ${b}`);\n',
      "a.js": 'import { c } from "./c.js";\nexport const a = `a${c}`;\nlog("a");\n',
      "b.js": 'import { c } from "./c.js";\nimport { a } from "./a.js";\nexport function b() { return a; }\nlog("b");\n',
      "c.js": 'export const c = 1;\nlog("c");\n',
    });
    assert.deepEqual(run(script), ["c", "a", "b", "main a1 function b() { return a; }"]);
    assert.doesNotMatch(script, /\bimport\b|\bexport\b/);
  });

  test("the modules' names stay inside the bundle", () => {
    const context = { log() {} };
    vm.runInNewContext(bundleOf({ "main.js": 'import { a } from "./a.js";\nvar b = a;\n', "a.js": "export const a = 1;\n" }), context);
    assert.deepEqual(Object.keys(context), ["log"]);
  });

  for (const [what, files, says] of [
    ["an import of a missing file", { "main.js": 'import { a } from "./gone.js";\n' }, /main\.js:1: cannot resolve "\.\/gone\.js": no such file/],
    ["an import from a package", { "main.js": 'import { a } from "acorn";\n' }, /main\.js:1: cannot resolve "acorn"/],
    ["a name the file does not export", { "main.js": 'import { b } from "./a.js";\n', "a.js": "export const a = 1;\n" },
     /main\.js:1: "\.\/a\.js" does not export b/],
    ["a top-level name in two modules", { "main.js": 'import { a } from "./a.js";\nconst shared = a;\n', "a.js": "export const a = 1;\nfunction shared() {}\n" },
     /main\.js: declares shared, as a\.js does/],
    ["a clash in a destructuring", { "main.js": 'import { a } from "./a.js";\nconst { x, y: [shared] } = {};\n', "a.js": "export const a = 1;\nlet shared;\n" },
     /declares shared/],
    ["a cycle", { "main.js": 'import { a } from "./a.js";\n', "a.js": 'import { m } from "./main.js";\nexport const a = 1;\n' },
     /a\.js:1: imports main\.js, which imports it back/],
    ["a renamed import", { "main.js": 'import { a as b } from "./a.js";\n', "a.js": "export const a = 1;\n" }, /a renamed import/],
    ["a namespace import", { "main.js": 'import * as a from "./a.js";\n', "a.js": "export const a = 1;\n" }, /only named imports/],
    ["a default export", { "main.js": "export default 1;\n" }, /main\.js:1: a default or namespace export/],
    ["a re-export", { "main.js": 'export { a } from "./a.js";\n', "a.js": "export const a = 1;\n" }, /a re-export/],
    ["a syntax error", { "main.js": "const = 1;\n" }, /main\.js: Unexpected token/],
  ]) {
    test(`refuses ${what}`, () => {
      assert.throws(() => bundleOf(files), (error) => error instanceof BundleError && says.test(error.message));
    });
  }
});

describe("the page's modules", () => {
  test("bundle from the page's entry into a script that parses", () => {
    const script = bundle(new URL("page.js", PAGE).pathname);
    assert.doesNotThrow(() => new vm.Script(script));
    assert.equal(script.split("/*@FACTS@*/ null").length, 2, "the facts' place, once");
  });

  test("import in node as they are: the desktop's edges", async () => {
    const look = await import(new URL("desktop_look.js", PAGE));
    const rows = look.pixelsOf(look.textBoxRows(20, 10));
    assert.equal(rows.length, 10);
    assert.ok(rows.every((row) => row.length === 20), "every row as wide as the box");
    assert.deepEqual([rows[0][0], rows[0][19], rows[5][0], rows[5][10]], [null, null, "005b00", "ffffff"], "rounded corners, edge, inside");
    for (const picture of [look.CHECK_BOX.clear, look.CHECK_BOX.ticked, look.COMBO_BOX]) {
      const cells = look.pixelsOf(picture);
      assert.ok(cells.every((row) => row.length === cells[0].length), "a rectangle of pixels");
    }
  });
});
