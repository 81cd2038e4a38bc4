#pragma once
// The treatment of sales delivery notes ("C2" lines of KDLIN), without widgets: the merging of
// every customer's delivery notes into one note per customer and series, and the passing of a
// customer's notes to a consumption document ("C4"). Each run works in one transaction: the
// deletes and inserts of a merge commit together, so a failure half-way leaves every note as it
// was. Values are bound.
#include "Z72.Util.Money.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class tZ72DadesDeThread;

namespace kdvecl {

struct tKDResultatTractament {
    bool Fet = false;
    QString Error;
    // A refusal of the answers, before anything is written: the language text and the question.
    int IdError = 0;
    QString Pregunta;
    int LiniesLlegides = 0, LiniesEscrites = 0;
};

// The answers of a change by ranges. A customer or delivery number typed negative stands for
// series "_" with its absolute value. The "Inicial" answers pick the lines (customer, delivery
// number, date); the "Final" answers are the new values (customer, date, delivery number); the
// new customer 0 passes the lines to consumption documents.
struct tKDCanviAlbarans {
    std::optional<int> ClienteInicial, ClienteFinal;
    QDate FechaInicial, FechaFinal;
    std::optional<int> DocumentoInicial, DocumentoFinal;
};

// A typed delivery (or invoice) number checked as it is typed: 0 when accepted, else the text of
// the refusal (39970 it does not exist, 39971 the last is below the first). parCanal "C2" looks
// for delivery notes, anything else for sales invoices of parSerie.
int ComprovaNumeroDocument(tZ72DadesDeThread& parContext, const QString& parCanal, const QString& parSerie,
                           const QString& parValor, const QString& parAltre, bool parEsFinal);

class tKDTractamentAlbarans {
public:
    explicit tKDTractamentAlbarans(tZ72DadesDeThread& parContext);

    bool AgruparDiferentesPrecios = false;
    bool OrdenarPorSecciones = false;
    int MaxIntentsNumeroConsum = 10;
    // Called before each statement ("ESBORRA", "INSEREIX", "MOU"); a test throws from it.
    std::function<void(const QString& parPas)> OnPas;

    // Operation 1: every customer's notes of a series become one note; lines of the same article,
    // line discount (and batch, when traced) are added together. Lines of different prices merge
    // only when asked, at the quantity-weighted price, and only when the price decimals keep the
    // amount exactly; else they stay apart.
    tKDResultatTractament Agrupa();
    // The same for the lines that meet a condition of the report evaluator over the fields of
    // KDLIN; a condition that does not give true or false refuses with 40165 and writes nothing.
    tKDResultatTractament Agrupa(const QString& parCondicio);
    // Operation 0: the picked lines take the new customer, date or delivery number (L_NUM_DOC
    // moving with L_NUM_ALB; lines joining a note that has lines go after its last one), or pass
    // to consumption documents when the new customer is 0 (appended to the customer's
    // consumption document of the given number when it exists). One transaction: a failure
    // leaves every note as it was. A target note whose date is to be taken and does not exist
    // refuses with 40164.
    tKDResultatTractament Canvia(const tKDCanviAlbarans& parCanvi);
    // Operation 0 towards consumption: the lines of the customer's notes (parClient negative:
    // series "_") pass to one new consumption document "C4" of the series, numbered after the
    // series' last, lines 1, 2, ..., with zero discounts, VAT type and commission. L_NUM_DOC moves
    // with L_NUM_ALB. A number another workstation took meanwhile is tried again, a bounded number
    // of times.
    tKDResultatTractament PassaAConsum(int parClient);

private:
    tZ72DadesDeThread& fContext;
};

}  // namespace kdvecl
