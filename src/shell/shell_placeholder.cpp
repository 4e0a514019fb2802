// Replaced by the settings and list sources.
