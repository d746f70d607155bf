// Bundles the page's ES modules into one classic script, for an inline <script> of a page that
// runs from file:// (an inline module cannot import another inline script). Deliberately
// small and strict: from the entry it follows `import { name } from "./file.js"` only,
// orders the modules so that each comes after what it imports, strips the import and export
// syntax and puts everything in one function scope. It refuses, naming the file, whatever
// that would get wrong: an import it cannot resolve or that the file does not export, a
// renamed, default or namespace import or export, a re-export, a cycle, and a top-level name
// that two modules declare.
// Usage: node bundle.mjs ENTRY  (the script on standard output)
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
// Debian's node-acorn (which Emscripten uses too), where node does not find one of its own.
function loadAcorn() {
  try {
    return require("acorn");
  } catch {
    return require("/usr/share/nodejs/acorn");
  }
}
const acorn = loadAcorn();

export class BundleError extends Error {}

function declaredNames(node, names = []) {
  switch (node.type) {
    case "Identifier": names.push(node.name); break;
    case "ObjectPattern": for (const p of node.properties) declaredNames(p.type === "RestElement" ? p.argument : p.value, names); break;
    case "ArrayPattern": for (const e of node.elements) if (e) declaredNames(e, names); break;
    case "RestElement": declaredNames(node.argument, names); break;
    case "AssignmentPattern": declaredNames(node.left, names); break;
    case "VariableDeclaration": for (const d of node.declarations) declaredNames(d.id, names); break;
    case "FunctionDeclaration": case "ClassDeclaration": names.push(node.id.name); break;
    default: break;
  }
  return names;
}

// One module: its imports, its exports, its top-level names and its text without the syntax.
function readModule(file, shown) {
  const source = fs.readFileSync(file, "utf8");
  let program;
  try {
    program = acorn.parse(source, { ecmaVersion: "latest", sourceType: "module" });
  } catch (error) {
    throw new BundleError(`${shown}: ${error.message}`);
  }
  const imports = [], exported = new Set(), declared = new Set(), cuts = [];
  const refuse = (node, what) => {
    const line = source.slice(0, node.start).split("\n").length;
    throw new BundleError(`${shown}:${line}: ${what}`);
  };
  for (const node of program.body) {
    if (node.type === "ImportDeclaration") {
      const from = node.source.value;
      if (!/^\.\.?\/.*\.js$/.test(from)) refuse(node, `cannot resolve "${from}": only relative .js files are bundled`);
      const target = path.resolve(path.dirname(file), from);
      if (!fs.existsSync(target)) refuse(node, `cannot resolve "${from}": no such file`);
      if (!node.specifiers.length) refuse(node, `an import for its effect alone ("${from}") is not bundled`);
      for (const s of node.specifiers) {
        if (s.type !== "ImportSpecifier") refuse(node, `only named imports are bundled ("${from}")`);
        if (s.imported.name !== s.local.name) refuse(node, `a renamed import (${s.imported.name} as ${s.local.name}) is not bundled`);
        imports.push({ name: s.local.name, target, from, line: source.slice(0, node.start).split("\n").length });
      }
      cuts.push([node.start, node.end]);
    } else if (node.type === "ExportNamedDeclaration") {
      if (node.source) refuse(node, "a re-export is not bundled");
      if (node.declaration) {
        for (const name of declaredNames(node.declaration)) exported.add(name);
        cuts.push([node.start, node.declaration.start]);
      } else {
        for (const s of node.specifiers) {
          if (s.exported.name !== s.local.name) refuse(node, `a renamed export (${s.local.name} as ${s.exported.name}) is not bundled`);
          exported.add(s.local.name);
        }
        cuts.push([node.start, node.end]);
      }
      if (node.declaration) for (const name of declaredNames(node.declaration)) declared.add(name);
    } else if (node.type === "ExportDefaultDeclaration" || node.type === "ExportAllDeclaration") {
      refuse(node, "a default or namespace export is not bundled");
    } else {
      for (const name of declaredNames(node)) declared.add(name);
    }
  }
  for (const name of exported) if (!declared.has(name)) throw new BundleError(`${shown}: exports ${name}, which it does not declare`);
  let text = "", at = 0;
  for (const [start, end] of cuts) {
    text += source.slice(at, start);
    at = end;
    // A whole statement on its own line takes its line break with it.
    if (source[at] === "\n" && (start === 0 || source[start - 1] === "\n")) ++at;
  }
  text += source.slice(at);
  return { file, shown, imports, exported, declared, text };
}

// The bundle of `entry` and everything it imports, in the order the imports set.
export function bundle(entry) {
  const root = path.dirname(path.resolve(entry));
  const modules = new Map(), order = [], visiting = new Set();
  const visit = (file, via) => {
    if (modules.has(file) && !visiting.has(file)) return modules.get(file);
    const shown = path.relative(root, file);
    if (visiting.has(file)) throw new BundleError(`${via}: imports ${shown}, which imports it back (a cycle)`);
    visiting.add(file);
    const module = readModule(file, shown);
    modules.set(file, module);
    for (const { name, target, from, line } of module.imports) {
      const imported = visit(target, `${shown}:${line}`);
      if (!imported.exported.has(name)) throw new BundleError(`${shown}:${line}: "${from}" does not export ${name}`);
    }
    visiting.delete(file);
    order.push(module);
    return module;
  };
  visit(path.resolve(entry), "");
  const owner = new Map();
  for (const module of order) {
    for (const name of module.declared) {
      if (owner.has(name)) throw new BundleError(`${module.shown}: declares ${name}, as ${owner.get(name)} does: one scope holds them all`);
      owner.set(name, module.shown);
    }
  }
  const parts = order.map((module) => `// ${module.shown}\n${module.text.trim()}\n`);
  return `(() => {\n"use strict";\n\n${parts.join("\n")}})();\n`;
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  if (process.argv.length !== 3) {
    console.error("usage: node bundle.mjs ENTRY");
    process.exit(2);
  }
  try {
    process.stdout.write(bundle(process.argv[2]));
  } catch (error) {
    if (!(error instanceof BundleError)) throw error;
    console.error(`bundle: ${error.message}`);
    process.exit(1);
  }
}
