// Defines only an empty function, so this source compiles to a real object.
void qvPchAnchor() {}
