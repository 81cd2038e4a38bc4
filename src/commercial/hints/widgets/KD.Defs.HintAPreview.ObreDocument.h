#pragma once
// Opening the record of a hinted value after a click in a report preview (commercial module).
#include <QString>

class QWidget;
class tZ72MantMDIF;

// The go-to hook: master windows opened and positioned on the code; documents, receipts,
// movements, shipments, work orders and contact tasks handed to their windows. An empty key,
// a user and a document of pseudo-table 1001 open nothing.
void KDHintAPreviewObreDocument(int parTaula, const QString& parClau);

// Positions a master window that was just opened or brought forward on a code: back to the code
// field when it shows a record, then the code typed and entered. parCurt: the short way (no
// report-definition form closed, no enabled test of the code field, no beep, errors ignored).
void KDPosicionaFinestraMestre(tZ72MantMDIF* parFinestra, const QString& parClau, bool parCurt = false);
