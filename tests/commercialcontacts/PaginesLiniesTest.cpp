// The three pages that list a party's document lines newest first (the customers' movements, the
// pre-customers' detail, the suppliers' operations) on a company of each engine, read through the
// grid as their windows set it: the date descending, then the page's own key order, also among
// many lines of one day whatever order they were written in, across page boundaries, with and
// without a search condition.
#include "EmpresaProva.h"
#include "KD.Clients.Historic.h"
#include "KD.Operacions.MantenimentPCL.Regles.h"
#include "KD.Proveidors.Historic.h"
#include "KD.Tercers.Historic.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Core.Data.h"

#include <QDate>

#include <algorithm>
#include <optional>
#include <tuple>

using empresaprova::EmpresaProva;

namespace {

class PaginesLinies : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP) VALUES ('X', 'Art')");
        for (int n : {1, 2})
            Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:n, 'C')", {{"n", n}});
        for (int n : {20000, 20001})
            Executa("INSERT INTO KDPCL (C_NUMERO, C_EMPRESA) VALUES (:n, 'P')", {{"n", n}});
        for (int n : {7, 8})
            Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (:n, 'S')", {{"n", n}});
    }
};

struct Linia {
    QString canal, serie;
    int doc = 0, linia = 0;
    std::optional<QDate> data;
    QString descripcio;
};

struct Pagina {
    const char* nom;
    const char* columnaTercer;
    int tercer, altre;
    const char* canals[2];
    QStringList ordre;  // after the date, ascending; the rest of the key follows
    QString (*sql)(int);
    QString (*files)(int) = nullptr;  // the lines alone, when the page looks up its joined columns after
};

QString SQLClient(int n) { return SQLMovimentsClient(n, false); }
QString SQLPreclient(int n) { return SQLLiniesPreclient(n, false); }
QString SQLProveidor(int n) { return SQLOperacionsProveidor(n, false); }
QString SQLLiniesProveidor(int n) { return SQLLiniesOperacionsProveidor(n, false); }

// The grid's source as the page's window sets it.
void PosaFont(tZ72DBGridModel& m, const Pagina& p)
{
    m.SetSQL(p.sql(p.tercer));
    if (p.files)
        m.SetFilesAmbComplements(p.files(p.tercer), ComplementsOperacionsProveidor(), CampsComplementsOperacions());
}

const QStringList kClau{QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA")};

// Where a line's field stands in the page's key order.
QVariant CampLinia(const Linia& l, const QString& camp)
{
    if (camp == QLatin1String("L_CANAL"))
        return l.canal;
    if (camp == QLatin1String("L_SERIE"))
        return l.serie;
    if (camp == QLatin1String("L_NUM_DOC"))
        return l.doc;
    return l.linia;
}

QString Text(const Linia& l) { return QStringLiteral("%1|%2|%3|%4").arg(l.canal, l.serie).arg(l.doc).arg(l.linia); }

TEST_P(PaginesLinies, NewestFirstThenTheKeyAcrossPagesOfOneDay)
{
    const Pagina pagines[] = {
        {"customers' movements", "L_NUM_CLI", 1, 2, {"C0", "C3"}, kClau, SQLClient},
        {"pre-customers' detail", "L_NUM_PCL", 20000, 20001, {"C0", "C3"},
         {QStringLiteral("L_NUM_DOC"), QStringLiteral("L_LINEA"), QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE")}, SQLPreclient},
        {"suppliers' operations", "L_NUM_PRO", 7, 8, {"P1", "P3"}, kClau, SQLProveidor, SQLLiniesProveidor},
    };
    const QDate dia(2026, 5, 4);
    for (const Pagina& p : pagines) {
        SCOPED_TRACE(p.nom);
        Executa("DELETE FROM KDLIN");
        // 152 lines of one day, two channels and two series over the same document numbers, so
        // that the orders by channel first and by number first differ; written half in the
        // reverse of the page's order and half in it. Around them a newer day with fewer lines
        // than a page (the page boundaries fall inside the busy day), an older one, a line
        // without a date and another party's lines of the same day.
        QList<Linia> delDia;
        for (const char* canal : p.canals)
            for (const char* serie : {"A", "B"})
                for (int doc = 1; doc <= 19; ++doc)
                    for (int linia = 1; linia <= 2; ++linia)
                        delDia << Linia{QLatin1String(canal), QLatin1String(serie), doc, linia, dia, {}};
        for (qsizetype i = 0; i < delDia.size(); ++i)
            delDia[i].descripcio = i % 3 ? QStringLiteral("Botella") : QStringLiteral("Caja");
        QList<Linia> escrites;
        for (qsizetype i = delDia.size() - 1; i >= 0; i -= 2)
            escrites << delDia.at(i);
        for (qsizetype i = 0; i < delDia.size(); i += 2)
            escrites << delDia.at(i);
        QList<Linia> seves = escrites;
        for (int doc : {40, 41, 42})
            seves << Linia{QLatin1String(p.canals[1]), QStringLiteral("A"), doc, 1, dia.addDays(1), QStringLiteral("Bota")};
        for (int doc : {30, 31, 32, 33, 34})
            seves << Linia{QLatin1String(p.canals[0]), QStringLiteral("B"), doc, 1, dia.addDays(-3), QStringLiteral("Barril")};
        seves << Linia{QLatin1String(p.canals[0]), QStringLiteral("A"), 50, 1, std::nullopt, QStringLiteral("Bidón")};
        QList<Linia> altres;
        for (int doc = 60; doc < 80; ++doc)
            altres << Linia{QLatin1String(p.canals[0]), QStringLiteral("A"), doc, 1, dia, QStringLiteral("Barra")};
        {
            dal::Connection& c = Empresa();
            dal::Transaction t(c);
            dal::Query q(c,
                         QStringLiteral("INSERT INTO KDLIN (L_CANAL,L_SERIE,L_NUM_DOC,L_NUM_ALB,L_LINEA,L_CODIGO,L_DESCRIP,L_FECH_DOC,")
                             + QLatin1String(p.columnaTercer)
                             + QStringLiteral(",L_CANTIDAD,L_P_UNIT,L_DTO,L_DTO_GEN) VALUES (:c,:s,:n,:n,:l,'X',:d,:f,:t,1,10,0,0)"),
                         &t);
            ASSERT_TRUE(q.Prepare()) << q.LastError().message.toStdString();
            for (const auto& [files, tercer] : {std::pair{&seves, p.tercer}, std::pair{&altres, p.altre}})
                for (const Linia& l : *files) {
                    q.SetParam(QStringLiteral("c"), l.canal);
                    q.SetParam(QStringLiteral("s"), l.serie);
                    q.SetParam(QStringLiteral("n"), l.doc);
                    q.SetParam(QStringLiteral("l"), l.linia);
                    q.SetParam(QStringLiteral("d"), l.descripcio);
                    q.SetParam(QStringLiteral("f"), l.data ? QVariant(*l.data) : QVariant(QMetaType(QMetaType::QDate)));
                    q.SetParam(QStringLiteral("t"), tercer);
                    ASSERT_TRUE(q.Exec()) << q.LastError().message.toStdString();
                }
            ASSERT_TRUE(t.Commit());
        }
        // The page's order: the date descending (a line without one last), then its key order.
        QStringList ordreComplet = p.ordre;
        for (const QString& c : kClau)
            if (!ordreComplet.contains(c))
                ordreComplet << c;
        const auto abans = [&ordreComplet](const Linia& a, const Linia& b) {
            if (a.data != b.data)
                return !b.data || (a.data && *a.data > *b.data);
            for (const QString& c : ordreComplet) {
                const QVariant va = CampLinia(a, c), vb = CampLinia(b, c);
                if (va != vb)
                    return va.typeId() == QMetaType::Int ? va.toInt() < vb.toInt() : va.toString() < vb.toString();
            }
            return false;
        };
        for (const bool cerca : {false, true}) {
            SCOPED_TRACE(cerca ? "searching \"B\"" : "every line");
            QList<Linia> esperades;
            for (const Linia& l : seves)
                if (!cerca || l.descripcio.startsWith(u'B'))
                    esperades << l;
            std::sort(esperades.begin(), esperades.end(), abans);
            ASSERT_GT(esperades.size(), tZ72DBGridModel::MidaPagina + 1);
            QStringList esperat;
            for (const Linia& l : esperades)
                esperat << Text(l);

            // As the page's window sets its grid.
            tZ72DBGridModel m;
            m.SetConnexio(&Empresa());
            PosaFont(m, p);
            m.OrdresAmbIndex = OrdresLiniesAmbIndex(Empresa().engine(), p.ordre);
            m.SetCampsClau(kClau);
            const QStringList camps{QStringLiteral("L_CANAL"), QStringLiteral("L_SERIE"), QStringLiteral("L_NUM_DOC"),
                                    QStringLiteral("L_LINEA"), QStringLiteral("L_FECH_DOC"), QStringLiteral("L_DESCRIP")};
            m.SetCamps(camps);
            QList<tZ72DBGridOrdre> ordre{{QStringLiteral("L_FECH_DOC"), true}};
            for (const QString& c : p.ordre)
                ordre << tZ72DBGridOrdre{c, false};
            m.SetOrdre(ordre);
            ASSERT_TRUE(m.SetActive(true)) << m.LastError().message.toStdString();
            if (cerca) {
                tZ72ConficioFiltreBusca b;
                b.Camp = QStringLiteral("L_DESCRIP");
                b.Valor = QStringLiteral("B*");
                b.Condicio = tcf_Like;
                m.SetFiltre(ConstrueixFiltre({b}, tobcf_and, {}, camps));
            }
            while (m.canFetchMore({}))
                m.fetchMore({});
            QStringList vist;
            for (int i = 0; i < m.rowCount(); ++i) {
                const QVariantList clau = m.ClauFila(i);
                ASSERT_EQ(clau.size(), 4) << m.LastError().message.toStdString();
                vist << QStringLiteral("%1|%2|%3|%4")
                            .arg(clau.at(0).toString().trimmed(), clau.at(1).toString().trimmed())
                            .arg(clau.at(2).toInt())
                            .arg(clau.at(3).toInt());
            }
            EXPECT_EQ(vist, esperat);
            // The same rows read from the end (the last page backwards).
            tZ72DBGridModel f;
            f.SetConnexio(&Empresa());
            PosaFont(f, p);
            f.OrdresAmbIndex = m.OrdresAmbIndex;
            f.SetCampsClau(kClau);
            f.SetCamps(camps);
            f.SetOrdre(ordre);
            ASSERT_TRUE(f.SetActive(true));
            if (cerca)
                f.SetFiltre(m.ConstructorSQL().Filtre);
            // Rows numbered from the end, the rows known so far standing for the count: the last
            // ones, read backwards over more than a page, are the order's last.
            const int darrera = f.VesAlFinal();
            ASSERT_GE(darrera, tZ72DBGridModel::MidaPagina - 1);
            const int llegides = std::min(darrera + 1, 100);
            QStringList desDelFinal;
            for (int i = darrera - llegides + 1; i <= darrera; ++i) {
                const QVariantList clau = f.ClauFila(i);
                ASSERT_EQ(clau.size(), 4);
                desDelFinal << QStringLiteral("%1|%2|%3|%4")
                                   .arg(clau.at(0).toString().trimmed(), clau.at(1).toString().trimmed())
                                   .arg(clau.at(2).toInt())
                                   .arg(clau.at(3).toInt());
            }
            ASSERT_GT(llegides, tZ72DBGridModel::MidaPagina);
            esperat = esperat.mid(esperat.size() - llegides);
            EXPECT_EQ(desDelFinal, esperat);
        }
    }
}

}  // namespace

EMPRESA_PROVA_MOTORS(PaginesLinies);
