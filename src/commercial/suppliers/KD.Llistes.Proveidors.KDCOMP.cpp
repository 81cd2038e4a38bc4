/*
 * Prepares the listing of one supplier's document lines by passing one shared descriptor,
 * Llista(), to the kdliniestercer functions. The descriptor names the supplier option, the text
 * for an invalid number and the function that finds the line dates, so the answers, the conditions
 * and the run-time step all work from the same three values. CreaDocument loads the format and
 * hooks Previ to it, so the conditions are worked out when the report runs.
 */
#include "KD.Llistes.Proveidors.KDCOMP.h"

#include "KD.Defs.LiniesDocument.h"
#include "KD.Llistes.LiniesTercer.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Llistats.ArxiuMasters.h"

namespace {

const tKDLlistaLiniesTercer& Llista()
{
    static const tKDLlistaLiniesTercer l{"Numero_Proveedor", "Número de proveedor no válido", &tKDCOMP_B::DatesLinies};
    return l;
}

}  // namespace

void tKDCOMP_B::DatesLinies(tZ72DadesDeThread* parThread, int parProveidor, int parEstatMinim, int parEstatMaxim,
                            QDate& parPrimera, QDate& parUltima, int parAnysEnrera)
{
    const QDate avui = parThread ? parThread->DataUsuari().date() : QDate::currentDate();
    // The fallback period is written before the query, so both dates hold a value even with no
    // connection. Without a thread it runs from 1 January of the current year to today.
    parPrimera = QDate(parThread ? parThread->Exercici().toInt() : avui.year(), 1, 1);
    parUltima = avui;
    dal::Connection* c = kdliniestercer::ConnexioAny(parThread, parAnysEnrera);
    if (c && c->Connected())
        DonaDatesLiniesPendentsConnexio(parProveidor, tKDCondicioLiniesPendents::Cap, parEstatMinim, parEstatMaxim,
                                        QStringLiteral("P"), avui, parPrimera, parUltima, *c);
}

tZ72Opcions tKDCOMP_B::RespostesDesDeFinestra(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants)
{
    return kdliniestercer::RespostesDesDeFinestra(Llista(), parThread, parOpcionsConstants);
}

bool tKDCOMP_B::Condicions(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes, tZ72Opcions& parCondicions,
                           QString* parError)
{
    return kdliniestercer::Condicions(Llista(), parThread, parRespostes, parCondicions, parError);
}

bool tKDCOMP_B::Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes)
{
    return kdliniestercer::Previ(Llista(), parDocument, parRespostes);
}

std::unique_ptr<tLLDocument> tKDCOMP_B::CreaDocument(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes)
{
    auto doc = std::make_unique<tLLDocument>();
    doc->ThreadZ72Ptr = parThread;
    QByteArray format;
    if (!DonaLlistatMaster(QString::fromLatin1(NomLlistatOperacionsProveidor), format)
        || !LlegeixDocumentLlistat(*doc, format, nullptr, true, nullptr))
        return nullptr;
    // The answers are captured by copy because the hook runs after this function has returned,
    // when the caller's options may be gone.
    doc->Previ = [parRespostes](tLLComponent& c) { return tKDCOMP_B::Previ(c, parRespostes); };
    return doc;
}
