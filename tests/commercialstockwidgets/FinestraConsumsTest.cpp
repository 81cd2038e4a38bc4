// The consumption window: a new document booked, saved and deleted with the stock following; an
// unknown article refused with nothing stored; a second window on the same document reads it
// but may not change it while the first holds its lock; a closed document takes no changes.
#include "EmpresaProva.h"
#include "KD.Operacions.Consums.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using empresaprova::EmpresaProva;

namespace {

QString U(const char* t) { return QString::fromUtf8(t); }

class FinestraProva : public TKDFAIC {
public:
    using TKDFAIC::TKDFAIC;
    void Avisa(const QString& t) override { Avisos << t; }
    bool Confirma(const QString&) override { return Si; }
    QStringList Avisos;
    bool Si = true;
};

class FinestraConsums : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CreaVenedorZero();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_UBICACIO,A_SECCION,A_EXISTEN) VALUES ('HARINA','HARINA FINA','01A',0,100)");
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_NUM_VEN) VALUES (5,'OBRADOR',0)");
        f = Obre();
    }
    void TearDown() override
    {
        delete g;
        delete f;
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    FinestraProva* Obre()
    {
        auto* w = detall::ConstrueixFinestra<FinestraProva>(nullptr, OperacioConsums, tZ72Opcions());
        w->show();
        QApplication::processEvents();
        return w;
    }
    void Linia(FinestraProva* w, int r, const char* codi, const char* quantitat, const char* cost)
    {
        if (w->Reixa->rowCount() <= r)
            w->AfegeixLinia();
        w->Reixa->item(r, TKDFAIC::cCodi)->setText(U(codi));
        w->Reixa->item(r, TKDFAIC::cQuantitat)->setText(U(quantitat));
        w->Reixa->item(r, TKDFAIC::cCost)->setText(U(cost));
    }
    double Existencies() { return Valor("SELECT A_EXISTEN FROM KDART WHERE A_CODIGO='HARINA'").value<Money>().toDouble(); }
    qint64 Files() { return Valor("SELECT COUNT(*) FROM KDLIN WHERE L_CANAL='C4'").toLongLong(); }

    FinestraProva* f = nullptr;
    FinestraProva* g = nullptr;
};

TEST_P(FinestraConsums, BookSaveCloseAndDeleteWithTheStockFollowing)
{
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    EXPECT_EQ(f->Documento->text(), U("1"));
    Linia(f, 0, "harina", "4", "1,5");
    EXPECT_EQ(f->TSumaI->text(), U("6,00"));
    ASSERT_TRUE(f->Grava()) << f->Avisos.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Existencies(), 96);
    // The article's description fills a blank one, the code upper-cased.
    EXPECT_EQ(f->Reixa->item(0, TKDFAIC::cDescripcio)->text(), U("HARINA FINA"));

    // An unknown article: told, nothing stored.
    Linia(f, 1, "NOEXISTE", "1", "1");
    EXPECT_FALSE(f->Grava());
    EXPECT_TRUE(f->Avisos.value(0).contains(U("NOEXISTE")));
    EXPECT_EQ(Files(), 1);

    ASSERT_TRUE(f->CommutaTancat());
    EXPECT_TRUE(f->Document->Tancat);
    EXPECT_FALSE(f->BotoGrava->isEnabled());
    EXPECT_FALSE(f->Esborra());
    ASSERT_TRUE(f->CommutaTancat());

    f->Si = false;
    EXPECT_FALSE(f->Esborra());
    EXPECT_EQ(Files(), 1);
    f->Si = true;
    ASSERT_TRUE(f->Esborra());
    EXPECT_EQ(Files(), 0);
    EXPECT_DOUBLE_EQ(Existencies(), 100);
}

TEST_P(FinestraConsums, ASecondWindowReadsButCannotChangeALockedDocument)
{
    f->Codi->setText(U("5"));
    ASSERT_TRUE(f->Nou());
    Linia(f, 0, "HARINA", "2", "1");
    ASSERT_TRUE(f->Grava());
    ASSERT_TRUE(f->TeBloqueig());

    g = Obre();
    g->Codi->setText(U("5"));
    g->Documento->setText(U("1"));
    ASSERT_TRUE(g->Carrega());
    EXPECT_FALSE(g->TeBloqueig());
    EXPECT_EQ(g->Reixa->rowCount(), 1);
    EXPECT_FALSE(g->BotoGrava->isEnabled());
    EXPECT_FALSE(g->Grava());
    EXPECT_FALSE(g->Esborra());
    EXPECT_FALSE(g->CommutaTancat());
    EXPECT_EQ(Files(), 1);

    // Once the first lets it go, the second may change it.
    delete f;
    f = nullptr;
    ASSERT_TRUE(g->Carrega());
    EXPECT_TRUE(g->TeBloqueig());
    EXPECT_TRUE(g->BotoGrava->isEnabled());
}

}  // namespace

EMPRESA_PROVA_NOMES(FinestraConsums, empresaprova::Motor::FirebirdIncrustat, empresaprova::Motor::MySQL);
