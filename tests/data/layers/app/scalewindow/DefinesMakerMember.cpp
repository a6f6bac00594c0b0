// Gives CMaker's Make member an empty body from the scalewindow folder.
void CMaker::Make() {}
