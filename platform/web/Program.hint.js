//# allFunctionsCalledOnLoad
// Chromium's hint: compile this script's functions with the script, off the page's thread, not each at its first call.
