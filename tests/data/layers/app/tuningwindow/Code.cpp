// Declares only a free function Tuning taking nothing, returning int.
int Tuning();
