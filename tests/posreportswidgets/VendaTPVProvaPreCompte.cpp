// The sale document fixture of the point-of-sale engine's tests, shared with these tests.
#include "../posengine/VendaTPVProva.cpp"
