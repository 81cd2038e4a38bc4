// The promotions' bound checks as a table, and the list's selection on every engine (the March
// case: a promotion from mid February to mid March is left out, one for March and one without
// dates are kept; one promotion by name whatever its dates).
#include "EmpresaProva.h"
#include "KD.Promocions.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// Each row goes through ComprovaLimitsPromocio, which returns 0 or a message id and names the
// lower bound's control of the pair it refuses. Dates come first, then quantities, then prices:
// the row with all three pairs crossed reports only DataIni. Bounds compare as numbers, not as
// text: "10" against "9,5" is refused, though as text "10" sorts first. "1.000" against "999" is
// refused because the point groups thousands.
TEST(LimitsPromocio, CrossedBoundsAreRefusedInOrder)
{
    struct Cas {
        tKDLimitsPromocio l;
        int text;
        const char* control;
    } casos[] = {
        {{}, 0, ""},
        {{"01/03/2026", "01/03/2026", "5", "5", "2,5", "2,5"}, 0, ""},  // equal bounds pass
        {{"10/03/2026", "", "", "", "", ""}, 0, ""},                    // one bound: no check
        {{"10/03/2026", "09/03/2026", "", "", "", ""}, TextPromocioDatesCreuades, "DataIni"},
        {{"", "", "10", "9,5", "", ""}, TextPromocioQuantitatsCreuades, "CantMin"},
        {{"", "", "", "", "3", "2,9999"}, TextPromocioPreusCreuats, "PrecMin"},
        {{"10/03/2026", "01/03/2026", "10", "1", "3", "1"}, TextPromocioDatesCreuades, "DataIni"},
        {{"", "", "1", "10", "3", "1"}, TextPromocioPreusCreuats, "PrecMin"},
        {{"", "", "1.000", "999", "", ""}, TextPromocioQuantitatsCreuades, "CantMin"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.l.DataIni.toStdString() + "|" + c.l.CantMin.toStdString() + "|" + c.l.PrecMin.toStdString());
        // Fresh for each row, so a passing row also shows that the check leaves it empty.
        QString control;
        EXPECT_EQ(ComprovaLimitsPromocio(c.l, control), c.text);
        EXPECT_EQ(control, QString::fromLatin1(c.control));
    }
}

TEST(LimitsPromocio, ScopeField)
{
    EXPECT_EQ(CampCodiAmbitPromocio(QStringLiteral("A")), QStringLiteral("O_COD_ART"));
    EXPECT_EQ(CampCodiAmbitPromocio(QStringLiteral("s")), QStringLiteral("O_COD_SEC"));
    EXPECT_EQ(CampCodiAmbitPromocio(QStringLiteral("D")), QStringLiteral("O_COD_DEP"));
    // An empty scope falls back to the article field.
    EXPECT_EQ(CampCodiAmbitPromocio(QString()), QStringLiteral("O_COD_ART"));
}

// Promocio inserts rows that differ only in name and dates; Llista runs the selection over them
// and returns the names in order, so results compare as exact lists.
class LlistaPromocions : public EmpresaProva {
protected:
    void Promocio(const QString& nom, const QVariant& ini, const QVariant& fi)
    {
        Executa(QStringLiteral("INSERT INTO KDPRM (O_NOMPRO,O_AMBITO,O_CONFIRMA,O_CANT_SC,O_CLAVE,O_FECH_INI,O_FECH_FIN) "
                               "VALUES (:N,'A','N',0,0,:I,:F)"),
                {{"N", nom}, {"I", ini}, {"F", fi}});
    }
    QStringList Llista(const QString& nom, const QDate& ini, const QDate& fi)
    {
        QVariantMap p;
        // Returns only the WHERE condition and fills p with the parameters it names, so it must
        // run before the query is built and bound.
        const QString sel = SeleccioLlistaPromocions(nom, ini, fi, p);
        dal::Query q(Empresa(), QStringLiteral("SELECT O_NOMPRO FROM KDPRM WHERE %1 ORDER BY O_NOMPRO").arg(sel));
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.SetParam(it.key(), it.value());
        EXPECT_TRUE(q.Open()) << q.LastError().message.toStdString();
        QStringList r;
        for (; !q.Eof(); q.Next())
            r.append(q.Value(0).toString().trimmed());
        return r;
    }
};

TEST_P(LlistaPromocions, MarchKeepsThoseInsideTheRangeAndThoseWithoutDates)
{
    // A null that still carries the QDate type, for a promotion with neither date.
    const QVariant nul(QMetaType::fromType<QDate>());
    Promocio(QStringLiteral("FEBRERO-MARZO"), QDate(2026, 2, 15), QDate(2026, 3, 15));
    Promocio(QStringLiteral("MARZO"), QDate(2026, 3, 1), QDate(2026, 3, 31));
    Promocio(QStringLiteral("SIEMPRE"), nul, nul);
    Promocio(QStringLiteral("O'HARA"), QDate(2025, 1, 1), QDate(2025, 1, 31));
    // Overlapping the range is not enough: FEBRERO-MARZO starts on 15 February, before 1 March.
    // Both limits are inclusive, since MARZO's dates equal them.
    EXPECT_EQ(Llista(QString(), QDate(2026, 3, 1), QDate(2026, 3, 31)),
              (QStringList{QStringLiteral("MARZO"), QStringLiteral("SIEMPRE")}));
    // Null dates set no limit, so all four rows come back.
    EXPECT_EQ(Llista(QString(), QDate(), QDate()).size(), 4);
    // By name: the dates play no part, and the name is bound, quote and all.
    EXPECT_EQ(Llista(QStringLiteral("O'HARA"), QDate(2026, 3, 1), QDate(2026, 3, 31)),
              QStringList{QStringLiteral("O'HARA")});
}

EMPRESA_PROVA_MOTORS(LlistaPromocions);

}  // namespace
