#pragma once
// Point-of-sale printing: every sale document printed from the point of sale (ticket, bill, delivery
// note, the ticket letterhead and reprints of tickets) goes through tVQTPVImpressio; kitchen tickets
// through tVQTPVImpressioTicketElaboracio. Both run report formats of the report engine.
#include "KD.Operacions.Vendes.Impressio.h"
#include "Llistats.Motor.Definicions.h"
#include "Z72.LlistesDef.h"

#include <memory>

class LocalConnection;
class tLLInforme;

// The sale document print definition: the commercial document print run with the point of sale's
// own rules (its layouts, the preview switch, the open document found by "{num_cap}", the values
// only the till supplies). Channels: "TK" posted tickets (a range), "TK_PARK" an open ticket,
// "TK_MEMBRETE" the letterhead alone, "C2"/"C3" a posted delivery note/invoice, "C2_PARK"/"C3_PARK"
// an open one. Lines, header and VAT bands are read as every document's are.
class tVQTPVImpressio : public tKDVECLImpressio {
    Q_OBJECT
public:
    explicit tVQTPVImpressio(QObject* aOwner = nullptr);
    ~tVQTPVImpressio() override;
    QString NomClasse() const override { return QStringLiteral("tVQTPVImpressio"); }

    // The screen preview in place of the printer when the program was started with "/TPVPREVIEW"
    // (exactly; another letter case does not count); any other destination unchanged.
    static tZ72DestiLlista DestiSegonsTPVPreview(tZ72DestiLlista parDesti);
    // From "{num_cap}": the open or posted document to print (channel, series, number, table,
    // diners, room); a posted ticket of a company that invoices each ticket becomes channel "C3".
    // False when nothing is to be printed (an open document of an unknown type).
    static bool PreparaOpcions(tZ72Opcions& parOpcions);
    // The document kind and format of a channel ("VETK"/"KDVETK01", "VTCA"/"KDVECA01",
    // "VTCF"/"KDVECF01" from the point of sale, else the commercial module's), the user's format,
    // printer (1..3, 0 none) and tray for it.
    static void KDVECIdentificaFormatLLista(const QString& parCanal, bool parDesdeTPV, QString& parTipusDocument,
                                            QString& parNomFormat, int& parImpressora, int& parSafata);
    void KDVECIdentificaFormatLLista(tZ72DadesDeThread* parThread, const QString& parCanal, bool parDesdeTPV,
                                     QString& parGrupFormats, QString& parNomFormat, int& parNumImpre,
                                     int& parNumBandeja) override;

    void ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions, tZ72Printer* parImpressora,
                                     QIODevice* parStreamDesti, dal::Connection* parConnection,
                                     QPainter* parCanvas) override;
    bool Previ(tLLComponent& parComponent) override;
};

// The kitchen ticket of one kitchen printer: the rows of "KDTEM" built from the option "Lineas".
class tVQTPVImpressioTicketElaboracio : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tVQTPVImpressioTicketElaboracio(QObject* aOwner = nullptr);
    ~tVQTPVImpressioTicketElaboracio() override;
    QString NomClasse() const override { return QStringLiteral("tVQTPVImpressioTicketElaboracio"); }

    // Prints one kitchen ticket to the user's kitchen printer "NumeroElaboracion" (1..3). A printer
    // that is not configured gets nothing (true); one the system does not know is reported with its
    // name and answers false.
    static bool ImprimirElaboracio(tZ72Opcions& parOpcions);
    // Fills "KDTEM" on the local connection from the options (creating the connection).
    static bool OmpleKDTEM(std::unique_ptr<LocalConnection>& parLocal, const tZ72Opcions& parOpcions,
                           const QDateTime& parDataUsuari);
    bool Previ(tLLComponent& parComponent) override;

private:
    std::unique_ptr<LocalConnection> fLocal;
};

// Reprints the posted tickets parPrimer to parUltim (or, with tickets invoiced one by one, the
// invoices of the series), without the printing time.
void ReimprimeixTiquets(int parPrimer, int parUltim, bool parValorat, const QString& parSerie);
// Prints the ticket letterhead alone.
void ImprimeixMembreteTiquet();

// A failure to print, by the printer's name; shown through the main window's message when there is
// one. Tests and windows may listen.
inline std::function<void(const QString&)> OnErrorImpressioTPV;

// Ties the sale engine's print requests and kitchen tickets to these definitions.
void InstallaImpressioTPV();
