// The reservation book window on a real company: a new day typed in the grid, checked and saved,
// its bookings copied to another day and the moves between days, a reader who only looks, the
// way back from the global-edit page, and the purge process.
#include "EmpresaProva.h"
#include "VQ.Reserves.Manteniment.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

class FinestraProva : public TVQRMMF {
public:
    using TVQRMMF::TVQRMMF;
    void ObreCercaClients() override { ++CerquesClients; }
    int CerquesClients = 0;
};

class ReservesFinestra : public empresaprova::EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        OnMissatgeReserves = [this](const QString& parTexte, int, int) {
            fMissatges << parTexte;
            return mrOk;
        };
    }
    void TearDown() override
    {
        if (f) {
            f->TancaTaules();
            delete f;
        }
        OnMissatgeReserves = nullptr;
        SetConsultaNivellAcces([](int) { return AcTotal; });
        EmpresaProva::TearDown();
    }
    FinestraProva* Obre()
    {
        f = detall::ConstrueixFinestra<FinestraProva>(nullptr, OperacioReserves, tZ72Opcions());
        f->resize(1000, 600);
        f->show();
        QApplication::processEvents();
        f->ObraTaules();
        f->PosaTotEnBlanc();
        return f;
    }
    // Types a cell and leaves it with Enter; answers whether the text was taken.
    bool Escriu(int fila, int col, const QString& text)
    {
        f->Reixa->SetFocus();
        if (!f->Reixa->Posiciona(col, fila) || f->Reixa->Col() != col || f->Reixa->Row() != fila)
            return false;
        f->Reixa->EntraACellActual();
        QApplication::processEvents();
        if (!f->Reixa->MostrantInplaceEdit())
            return false;
        f->Reixa->InplaceEdit()->setText(text);
        QTest::keyClick(f->Reixa->InplaceEdit(), Qt::Key_Return);
        QApplication::processEvents();
        const bool pres = !(f->Reixa->MostrantInplaceEdit() && f->Reixa->Col() == col && f->Reixa->Row() == fila);
        if (!pres)
            f->Reixa->AmagaEditor(false);
        return pres;
    }
    int Files() { return Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME")).toInt(); }

    FinestraProva* f = nullptr;
    QStringList fMissatges;
};

}  // namespace

TEST_P(ReservesFinestra, ANewDayIsTypedCheckedSavedAndCopiedToAnotherDay)
{
    Executa(QStringLiteral("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA) VALUES (12,'BAR CENTRAL')"));
    // A lunch of the 20th, which saving the dinner of the same day must leave alone.
    ASSERT_TRUE(GravaDiaReserves(Empresa(), QDate(2026, 5, 20), ServeiDinar,
                                 {{QString(), QStringLiteral("comida"), QStringLiteral("3"), QString(), QString(), QString(), QString()}}));
    const QString dinar20 = QStringLiteral("SELECT COUNT(*) FROM KDRME WHERE R_SERVICIO='A' AND R_NOM_CLI='comida'");
    Obre();
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_TRUE(f->Boto2LinA->isEnabled());  // the purge, in the empty window
    f->PosaData(QDate(2026, 5, 20));
    f->PosaServei(ServeiSopar);
    f->CarregaDia();
    // No bookings yet: a new day with one line stamped with the user.
    ASSERT_EQ(f->Estat(), etAlta);
    ASSERT_EQ(f->Reixa->RowCount(), 1);
    EXPECT_EQ(f->Linies()[0].Usuari, context.LUsuari().trimmed());
    EXPECT_FALSE(f->Boto2LinA->isEnabled());
    EXPECT_TRUE(Escriu(0, TVQRMMF::colNom, QStringLiteral("García")));
    EXPECT_TRUE(Escriu(0, TVQRMMF::colPersones, QStringLiteral("4")));
    EXPECT_TRUE(Escriu(0, TVQRMMF::colTaula, QStringLiteral("5")));
    // Times as one table: what is typed, and what the cell keeps (refused: the editor stays).
    const struct {
        const char* escrit;
        const char* queda;
    } hores[] = {{"21", "21:00"}, {"2130", "21:30"}, {"21.30", "21:30"}, {"9:30", nullptr}, {"24:00", nullptr}, {"9", nullptr}};
    for (const auto& h : hores) {
        fMissatges.clear();
        const bool pres = Escriu(0, TVQRMMF::colHora, QString::fromLatin1(h.escrit));
        EXPECT_EQ(pres, h.queda != nullptr) << h.escrit;
        if (h.queda)
            EXPECT_EQ(f->Reixa->Cells(TVQRMMF::colHora, 0), QString::fromLatin1(h.queda)) << h.escrit;
        else
            EXPECT_EQ(fMissatges.size(), 1) << h.escrit;
    }
    EXPECT_EQ(f->Reixa->Cells(TVQRMMF::colHora, 0), QStringLiteral("21:30"));
    // Table 5 again: said once, and accepted.
    fMissatges.clear();
    f->AfegeixLinia();
    ASSERT_EQ(f->Reixa->RowCount(), 2);
    EXPECT_EQ(f->Reixa->Cells(TVQRMMF::colUsuari, 1), context.LUsuari().trimmed());
    EXPECT_TRUE(Escriu(1, TVQRMMF::colTaula, QStringLiteral("5")));
    EXPECT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(f->Reixa->Cells(TVQRMMF::colTaula, 1), QStringLiteral("5"));
    // A known customer fills the name, which then follows it; an unknown one opens the search and
    // is refused.
    EXPECT_TRUE(Escriu(1, TVQRMMF::colClient, QStringLiteral("12")));
    EXPECT_EQ(f->Reixa->Cells(TVQRMMF::colNom, 1).trimmed(), QStringLiteral("BAR CENTRAL"));
    EXPECT_FALSE(Escriu(1, TVQRMMF::colNom, QStringLiteral("Otro")));
    EXPECT_FALSE(Escriu(1, TVQRMMF::colClient, QStringLiteral("77")));
    EXPECT_EQ(f->CerquesClients, 1);
    EXPECT_EQ(f->Reixa->Cells(TVQRMMF::colClient, 1), QStringLiteral("12"));
    // Without persons the day is not saved; with them it is.
    fMissatges.clear();
    f->Reixa->Posiciona(TVQRMMF::colObservacio, 1);
    EXPECT_FALSE(f->Grava());
    EXPECT_EQ(fMissatges.size(), 1);
    EXPECT_EQ(f->Reixa->Col(), int(TVQRMMF::colPersones));
    EXPECT_EQ(f->Reixa->Row(), 1);
    EXPECT_EQ(f->Estat(), etAlta);
    EXPECT_EQ(Files(), 1);
    EXPECT_TRUE(Escriu(1, TVQRMMF::colPersones, QStringLiteral("2")));
    EXPECT_EQ(f->SumaPersones->text(), QStringLiteral("6"));
    EXPECT_EQ(f->SumaLinies->text(), QStringLiteral("2"));
    fMissatges.clear();
    ASSERT_TRUE(f->Grava()) << f->BackEnd()->MissatgeErrorGrava.toStdString();
    EXPECT_TRUE(fMissatges.isEmpty()) << fMissatges.join(u'|').toStdString();
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(Files(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT R_NUM_CLI FROM KDRME WHERE R_SERVICIO='C' AND R_LINEA=2")).toInt(), 12);
    EXPECT_TRUE(Valor(QStringLiteral("SELECT R_NUM_CLI FROM KDRME WHERE R_SERVICIO='C' AND R_LINEA=1")).isNull());
    EXPECT_EQ(Valor(QStringLiteral("SELECT R_HORA FROM KDRME WHERE R_SERVICIO='C' AND R_LINEA=1")).toString(), QStringLiteral("21:30"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT R_USUARIO FROM KDRME WHERE R_SERVICIO='C' AND R_LINEA=2")).toString().trimmed(),
              context.LUsuari().trimmed());
    // Copy all, and paste into the next day's lunch.
    ASSERT_TRUE(f->Copia());
    f->Buida();
    f->PosaData(QDate(2026, 5, 21));
    f->PosaServei(ServeiDinar);
    f->CarregaDia();
    ASSERT_EQ(f->Estat(), etAlta);
    f->Reixa->Posiciona(0, 0);
    ASSERT_TRUE(f->Enganxa());
    ASSERT_EQ(f->Reixa->RowCount(), 2);
    EXPECT_EQ(f->Linies()[1].NomCli.trimmed(), QStringLiteral("BAR CENTRAL"));
    EXPECT_EQ(f->SumaPersones->text(), QStringLiteral("6"));
    ASSERT_TRUE(f->Grava());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME WHERE R_SERVICIO='A' AND R_NOM_CLI<>'comida'")).toInt(), 2);
    // Previous goes back to the dinner of the 20th; a change there saves that day alone.
    f->Mou(false);
    EXPECT_EQ(f->Data(), QDate(2026, 5, 20));
    EXPECT_EQ(f->Servei(), ServeiSopar);
    EXPECT_EQ(f->Reixa->Cells(TVQRMMF::colNom, 0).trimmed(), QStringLiteral("García"));
    EXPECT_TRUE(Escriu(0, TVQRMMF::colObservacio, QStringLiteral("Terraza")));
    EXPECT_EQ(f->Estat(), etModificant);
    ASSERT_TRUE(f->Grava()) << f->BackEnd()->MissatgeErrorGrava.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT R_OBSERVAC FROM KDRME WHERE R_SERVICIO='C' AND R_LINEA=1")).toString().trimmed(),
              QStringLiteral("Terraza"));
    EXPECT_EQ(Valor(dinar20).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDRME WHERE R_SERVICIO='C'")).toInt(), 2);
    // Next from there: the lunch of the 21st (the lunch of the 20th sorts before the dinner).
    f->Mou(true);
    EXPECT_EQ(f->Data(), QDate(2026, 5, 21));
    f->Mou(true);  // none later: the day stays and next is off
    EXPECT_EQ(f->Data(), QDate(2026, 5, 21));
    EXPECT_EQ(f->Servei(), ServeiDinar);
    EXPECT_FALSE(f->fHiHaSeguent);
    EXPECT_FALSE(f->BotoSEGUENT->isEnabled());
    EXPECT_TRUE(f->BotoANTERIOR->isEnabled());
}

TEST_P(ReservesFinestra, AReaderOnlyLooksAndTheGlobalEditPageLeadsBackToADay)
{
    ASSERT_TRUE(GravaDiaReserves(Empresa(), QDate(2026, 5, 20), ServeiSopar,
                                 {{QString(), QStringLiteral("a"), QStringLiteral("2"), QString(), QString(), QString(), QString()}}));
    ASSERT_TRUE(GravaDiaReserves(Empresa(), QDate(2026, 5, 22), ServeiDinar,
                                 {{QString(), QStringLiteral("b"), QStringLiteral("2"), QString(), QString(), QString(), QString()}}));
    SetConsultaNivellAcces([](int) { return AcLectura; });
    Obre();
    f->PosaData(QDate(2026, 5, 19));
    f->CarregaDia();
    EXPECT_EQ(f->Estat(), etBuit);  // no new day for a reader; the header stays as typed
    EXPECT_EQ(f->Data(), QDate(2026, 5, 19));
    EXPECT_FALSE(f->Boto2LinA->isEnabled());
    f->PosaData(QDate(2026, 5, 20));
    f->PosaServei(ServeiSopar);
    f->CarregaDia();
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_FALSE(Escriu(0, TVQRMMF::colNom, QStringLiteral("x")));
    EXPECT_EQ(f->Reixa->Cells(TVQRMMF::colNom, 0).trimmed(), QStringLiteral("a"));
    // The global-edit page lists the whole book; coming back loads the day of its chosen row.
    f->Buida();
    f->PageControl->setCurrentWidget(f->EdGlo);
    QApplication::processEvents();
    ASSERT_TRUE(f->EnEdicioGlobal());
    f->DBGrid->Vista()->setCurrentIndex(f->DBGrid->Vista()->model()->index(1, 0));
    f->PageControl->setCurrentWidget(f->Mant);
    QApplication::processEvents();
    ASSERT_TRUE(f->fMatriuClaus.has_value());
    EXPECT_EQ(f->Data(), QDate(2026, 5, 22));
    EXPECT_EQ(f->Servei(), ServeiDinar);
    EXPECT_EQ(f->Estat(), etMostra);
    EXPECT_EQ(f->Reixa->Cells(TVQRMMF::colNom, 0).trimmed(), QStringLiteral("b"));
}

TEST_P(ReservesFinestra, ThePurgeDeletesUpToItsDate)
{
    ASSERT_TRUE(GravaDiaReserves(Empresa(), QDate(2026, 5, 20), ServeiSopar,
                                 {{QString(), QStringLiteral("a"), QStringLiteral("2"), QString(), QString(), QString(), QString()}}));
    ASSERT_TRUE(GravaDiaReserves(Empresa(), QDate(2026, 5, 22), ServeiDinar,
                                 {{QString(), QStringLiteral("b"), QStringLiteral("2"), QString(), QString(), QString(), QString()}}));
    // The purge's questions: the day before the working date and dinner (both services).
    context.SetDataUsuari(QDateTime(QDate(2026, 5, 23), QTime(12, 0)));
    TVQRMAGF purga;
    QVariant data, servei;
    for (const tZ72DialegDefObjecteFormulari& q : purga.DefineixPreguntes(&context)) {
        if (q.Name == QLatin1String("Fecha"))
            data = q.ValorPredefinit;
        if (q.Name == QLatin1String("Servicio"))
            servei = q.ValorsResultatRadiooCombo.split(u'$').value(q.ItemIndexPredefinitRadiooCombo);
    }
    EXPECT_EQ(data.toDate(), QDate(2026, 5, 22));
    EXPECT_EQ(servei.toString(), ServeiSopar);
    // A blank date purges nothing; the date as typed purges up to it, that day included.
    const auto executa = [&purga](const QString& parData) {
        tZ72ParemetresProces p;
        p.Opcions.fPosaValorOpcio(QStringLiteral("Fecha"), parData);
        p.Opcions.fPosaValorOpcio(QStringLiteral("Servicio"), ServeiSopar);
        purga.ExecutaProces(p);
        return p.Resultat;
    };
    EXPECT_EQ(executa(QString()), rp_Ok);
    EXPECT_EQ(Files(), 2);
    EXPECT_EQ(executa(QStringLiteral("20/05/26")), rp_Ok);
    EXPECT_EQ(purga.Resultat, 0);
    EXPECT_EQ(Files(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT R_NOM_CLI FROM KDRME")).toString().trimmed(), QStringLiteral("b"));
}

EMPRESA_PROVA_MOTORS(ReservesFinestra);

