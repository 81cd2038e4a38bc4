#pragma once
// The restaurant product's go-to from a report preview, and the registration of its three hooks.
#include <QString>

// Reservations open the book on their day and service; customers, payment means, waiters,
// sections and articles open the restaurant's own windows; tickets open the sales document;
// anything else goes to the commercial go-to.
void VQHintAPreviewObreDocument(int parTaula, const QString& parClau);

// Stores the restaurant's recognition, card and go-to functions into the program's hooks.
void InstallaHintAPreviewVQ();
