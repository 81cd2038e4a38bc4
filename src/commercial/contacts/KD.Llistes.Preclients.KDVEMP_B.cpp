/*
 * Reads the span of line dates for one pre-customer and passes everything else on to the shared
 * kdliniestercer helpers. Those helpers get one constant description holding the column name, the
 * error text and the date-reading function, so the handed-over calls all work from the same
 * definition.
 */
#include "KD.Llistes.Preclients.KDVEMP_B.h"

#include "KD.Llistes.LiniesTercer.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"

namespace {

const tKDLlistaLiniesTercer& Llista()
{
    // Built on the first call and kept for the whole run, so the reference returned stays valid.
    static const tKDLlistaLiniesTercer l{"Numero_Precliente", "Número de pre-cliente no válido", &tKDVEMP_B::DatesLinies};
    return l;
}

}  // namespace

void tKDVEMP_B::DatesLinies(tZ72DadesDeThread* parThread, int parPreclient, int parEstatMinim, int parEstatMaxim,
                            QDate& parPrimera, QDate& parUltima, int parAnysEnrera)
{
    // Without a thread, or with an invalid working date, the machine's date stands in.
    const QDate avui = parThread && parThread->DataUsuari().isValid() ? parThread->DataUsuari().date() : QDate::currentDate();
    const int exercici = parThread ? parThread->Exercici().toInt() : 0;
    // Both results get their defaults before anything can fail, so an early return still leaves a
    // usable range. Fiscal year 2024 with parAnysEnrera 1 starts on 1 January 2023; with no fiscal
    // year the working date's own year is used.
    parPrimera = QDate(exercici > 0 ? exercici - parAnysEnrera : avui.year(), 1, 1);
    parUltima = avui;
    dal::Connection* c = kdliniestercer::ConnexioAny(parThread, parAnysEnrera);
    if (!c || !c->Connected())
        return;
    // The pre-customer's own column, whatever the company's settings say of customers.
    dal::Query q(*c, QStringLiteral("SELECT MIN(L_FECH_DOC), MAX(L_FECH_DOC) FROM KDLIN WHERE (L_ST_STOCK>=:e0) AND "
                                    "(L_ST_STOCK<=:e1) AND (L_CANAL LIKE 'C%') AND (L_SERIE<>'_') AND (L_NUM_PCL=:p)"));
    q.SetParam(QStringLiteral("e0"), parEstatMinim);
    q.SetParam(QStringLiteral("e1"), parEstatMaxim);
    q.SetParam(QStringLiteral("p"), parPreclient);
    if (!q.Open() || q.Eof())
        return;
    const auto data = [](const QVariant& v) { return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate(); };
    // MIN and MAX answer one row even when no line matches, with nulls in it. The null tests, not
    // Eof, are what keep the defaults then.
    if (!q.Value(0).isNull())
        parPrimera = data(q.Value(0));
    if (!q.Value(1).isNull())
        parUltima = data(q.Value(1));
    q.Close();
}

tZ72Opcions tKDVEMP_B::RespostesDesDeFinestra(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants)
{
    return kdliniestercer::RespostesDesDeFinestra(Llista(), parThread, parOpcionsConstants);
}

bool tKDVEMP_B::Condicions(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes, tZ72Opcions& parCondicions,
                           QString* parError)
{
    return kdliniestercer::Condicions(Llista(), parThread, parRespostes, parCondicions, parError);
}

bool tKDVEMP_B::Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes)
{
    return kdliniestercer::Previ(Llista(), parDocument, parRespostes);
}
