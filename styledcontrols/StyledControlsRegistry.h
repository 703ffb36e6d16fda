#pragma once
// The styled controls that windows hold (the custom edit with its auto-completion and the string
// list that feeds it, the spin edit, the combo box) in the class registry, so that form
// descriptions create them by name.  Registers the foundation's components first; calling it
// again does nothing.
void RegisterStyledControlClasses();
