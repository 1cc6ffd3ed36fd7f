// What assistive technology (AT-SPI, UI Automation) can read of the layer's controls. Private to the layer.
#pragma once

class PanelWidget;
class QString;

// Makes panels readable: each row of text has its name, its caption as value and text, and its description.
// Once, after the toolkit has started.
void InstallAccessibility();

// Tells assistive technology that a row's caption has changed from `before` to what it holds now.
void AnnounceCaption(PanelWidget* panel, const QString& before);
