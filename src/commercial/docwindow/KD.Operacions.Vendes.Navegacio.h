#pragma once
// Leaving and finding documents from the document window, without widgets: the last document
// of a party or of a series that the End button shows, the messages when there is none, and the
// lines taken from other documents while this one was edited, given back to their documents when
// the changes are dropped. Every channel, series, number and party reaches SQL as a parameter.
#include "KD.Operacions.Vendes.Regles.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

class tZ72DadesDeThread;

namespace kdvecl {

// End at the number of a template, quotation, order or delivery note with a party typed: the
// number (L_NUM_DOC) of the party's last document of the channel and series, ordered by the shown
// number on sales orders and purchase delivery notes; empty when there is none. parPreclient
// chooses the pre-customer column on sales.
QString UltimDocumentPart(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, tTipusDocument parTipus,
                          const QString& parSerie, int parPart, bool parPreclient);
// The message of End when the party has no such document (39623..39629; 0 for invoices).
int MissatgeSenseUltimDocument(tEstatCompraVenda parCostat, tTipusDocument parTipus);

// End on invoices: the last invoice of the series, of one party or of any.
struct tKDUltimaFactura {
    bool Trobada = false;
    QString Numero;   // sales: F_NUM_FAC; purchases of one party: F_NUM_FCO, else F_NUM_FAC
    int Part = 0;     // the invoice's party (a lookup of the series)
};
// parPart > 0: the party's last invoice (sales: its number; purchases: the supplier's own number);
// parPart 0: the last invoice of the series with its party.
tKDUltimaFactura UltimaFactura(tZ72DadesDeThread& parContext, tEstatCompraVenda parCostat, const QString& parSerie,
                               int parPart);

// Whether the article after parCodi in code order shares its base code (the next size or colour).
bool HiHaVariantSeguent(tZ72DadesDeThread& parContext, const QString& parCodi);

// The lines taken from other documents while the shown one was edited: each with every KDLIN
// field, and whether it was deleted from the document it came from (else only its quantity was
// reduced there).
class tKDLiniesImportades {
public:
    struct Fila {
        QVariantMap Camps;    // KDLIN field names (upper case) to values
        bool Esborrada = false;
    };
    void Afegeix(const QVariantMap& parCamps, bool parEsborrada);
    const QList<Fila>& Files() const { return fFiles; }
    bool Buida() const { return fFiles.isEmpty(); }
    void Neteja() { fFiles.clear(); }

    // The documents the lines belong to, each once, ordered by channel, series and number.
    struct Document {
        QString Canal, Serie;
        int Numero = 0;
        bool operator<(const Document& o) const;
        bool operator==(const Document& o) const = default;
    };
    QList<Document> Documents() const;

    // Gives every line back in one transaction of the company connection: deleted lines are
    // inserted again whole, the others get their quantity back; then, with parRegeneraTaxes, the
    // levy lines of every document touched are written again (parPagaImpost: the party pays the
    // meat or sugared-drinks levy). Committed, the list empties and true. Any failure rolls all of
    // it back, leaves the list as it was for another try and returns false with parError.
    bool Retorna(tZ72DadesDeThread& parContext, bool parRegeneraTaxes, bool parPagaImpost, QString& parError);

    // Called before each statement with its kind ("INSERT", "UPDATE", "TAXES"); a test makes it
    // throw to stand for a failing server.
    std::function<void(const QString& parPas)> OnPas;
    // Rows sent per batch.
    static constexpr int MidaLot = 100;

private:
    QList<Fila> fFiles;
};

}  // namespace kdvecl
