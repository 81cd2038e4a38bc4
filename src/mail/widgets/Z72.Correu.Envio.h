#pragma once
// A row of the mail queue shown and printed as a report: the message as it is sent, the RTF and
// PDF attachments appended as further pages and the names of the others listed on the first page,
// run on the built-in report "Z72CorrespondenciaPreview".
#include "Z72.Correu.Enviament.h"
#include "Z72.LlistesDef.h"

#include <QDate>

class QIODevice;
class QPainter;

class tZ72Envio : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tZ72Envio(QObject* aOwner = nullptr);
    QString NomClasse() const override { return QStringLiteral("tZ72Envio"); }
    // The report's first merge part: the row read (option "S_ID", or the row not written that
    // "PTR_TMP_SPOOLER" names), its variables given, its message put on the four pages and its
    // attachments appended or listed.
    bool Previ(tLLComponent& parComponent) override;

    // A row kept in memory for the report (a preview, a letter printed at once): the key the option
    // "PTR_TMP_SPOOLER" carries. The caller forgets it when the report ends.
    static QString GuardaFilaTemporal(const tZ72FilaSpooler& parFila);
    static void OblidaFilaTemporal(const QString& parClau);
};

// The report's send time: S_DIAHORA as "dd/MM/yy hh:mm:ss", or that day as "dd/MM/yy" when empty.
QString DonaFechaEnvio(const QString& parDiaHora, const QDate& parAvui = QDate::currentDate());

// The name of the built-in report the rows are shown on.
inline constexpr const char* NomDocumentEnvio = "Z72CorrespondenciaPreview";

// Runs tZ72Envio on the report to a destination (printer, screen, the first page onto a canvas, or a
// PDF written to parStream with tZ72DestiLlistaExporta); parOpcions come back as the run left them.
void MostraEnviament(dal::Connection* parConnexio, tZ72Opcions& parOpcions, tZ72DestiLlista parDesti, QPainter* parCanvas,
                     tZ72Printer* parImpressora, QIODevice* parStream = nullptr);
// The same for a row not written to the queue (S_ID -1): kept in memory while the report runs.
void MostraEnviamentFila(const tZ72FilaSpooler& parFila, tZ72Opcions& parOpcions, tZ72DestiLlista parDesti,
                         tZ72Printer* parImpressora, QIODevice* parStream = nullptr);
