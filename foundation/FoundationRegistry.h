#pragma once
// The components of the styled library's foundation that windows hold (the push button, the
// system-information and the settings components) in the class registry, so that form
// descriptions create them by name.  Registers the forms first; calling it again does nothing.
void RegisterFoundationClasses();
