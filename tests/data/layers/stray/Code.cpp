// Declares only a free function Stray taking nothing, returning int.
int Stray();
