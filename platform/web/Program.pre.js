// SPDX-License-Identifier: MIT
// Run before the program: the address of the script the page loaded names the program, as an executable's path
// does on the desktop (its file name, without the folder, gives the application title).
var henchouProgramPath = typeof document != "undefined" && document.currentScript
    ? decodeURIComponent(new URL(document.currentScript.src).pathname)
    : "henchou";
