// The promotions window on every engine: the scope rebinds the code editor, a supplier reference
// is stored as the article's code with its prices shown, crossed bounds and bad codes are refused
// and nothing is saved, and a saved row holds only the code field of its scope.
#include "EmpresaProva.h"
#include "KD.Operacions.MantenimentPRM.h"
#include "KD.Promocions.h"
#include "RespostesMissatges.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

class FinestraProva : public TKDPOMF {
public:
    using TKDPOMF::TKDPOMF;
    void Avisa(int id) override { Missatges.append(id); }
    QList<int> Missatges;
};

class FinestraPromocions : public EmpresaProva {
protected:
    void SetUp() override
    {
        SetLocalSeparators(u',', u'.');
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Executa(QStringLiteral("UPDATE KDINI SET I_DEC_PREC=2"));
        context.RefrescaValorsTaulaINI();
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_REF_PROV,A_P_VENTA1,A_P_VENTA2,A_P_VENTA3,A_DTO_PV2) "
                               "VALUES ('CAFE','Café solo','REF-77',1.2,0,1.5,10)"));
        Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO) VALUES ('0')"));
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (120,'Bebidas')"));
        Executa(QStringLiteral("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE) VALUES (200,'Cocina')"));
        f = detall::ConstrueixFinestra<FinestraProva>(nullptr, 0, tZ72Opcions());
        f->resize(900, 640);
        f->show();
        QApplication::processEvents();
        f->ObraTaules();
    }
    void TearDown() override
    {
        if (f) {
            f->TancaTaules();
            delete f;
        }
        EmpresaProva::TearDown();
        ResetLocalSeparators();
    }
    tZ72Edit* E(const char* nom) { return f->findChild<tZ72Edit*>(QLatin1String(nom)); }
    FinestraProva* f = nullptr;
};

TEST_P(FinestraPromocions, ScopeRebindsTheCodeEditor)
{
    f->Codigo_Numero->setText(QStringLiteral("CAFE"));
    f->Ambit->SetValorFitxer(QStringLiteral("A"));  // the scope already bound: the text stays
    EXPECT_EQ(f->Codigo_Numero->text(), QStringLiteral("CAFE"));
    struct Cas {
        const char* ambit;
        const char* camp;
        int longitud;
    } casos[] = {{"S", "O_COD_SEC", 3}, {"D", "O_COD_DEP", 1}, {"A", "O_COD_ART", 13}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.ambit);
        f->Codigo_Numero->setText(QStringLiteral("1"));
        f->Ambit->SetValorFitxer(QString::fromLatin1(c.ambit));
        EXPECT_EQ(f->Codigo_Numero->CampTaula, QString::fromLatin1(c.camp));
        EXPECT_EQ(f->Codigo_Numero->Longitud, c.longitud);
        EXPECT_TRUE(f->Codigo_Numero->text().isEmpty());
    }
}

TEST_P(FinestraPromocions, CodesAreCheckedForTheScope)
{
    struct Cas {
        const char* ambit;
        const char* valor;
        bool valid;
        const char* resultat;
        int missatge;
        const char* descripcio;
    } casos[] = {
        {"A", "REF-77", true, "CAFE", 0, "Café solo"},  // a supplier reference: the article's code
        {"A", "0", false, "", TextPromocioArticleZero, ""},
        {"A", "NADA", false, "", TextPromocioArticleNoTrobat, ""},
        {"S", "120", true, "120", 0, "Bebidas"},
        {"S", "121", false, "", TextPromocioSeccioNoTrobada, ""},
        {"D", "2", true, "2", 0, "Cocina"},
        {"D", "5", true, "5", 0, ""},  // a department without its first section still passes
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.ambit) + c.valor);
        f->Missatges.clear();
        f->Ambit->SetValorFitxer(QString::fromLatin1(c.ambit));
        QString v = QString::fromLatin1(c.valor);
        EXPECT_EQ(f->Codigo_NumeroValida(v, true), c.valid);
        if (c.valid)
            EXPECT_EQ(v, QString::fromLatin1(c.resultat));
        EXPECT_EQ(f->Missatges, c.missatge ? QList<int>{c.missatge} : QList<int>{});
        EXPECT_EQ(f->DescPromo->Caption(), QString::fromUtf8(c.descripcio));
    }
    f->Ambit->SetValorFitxer(QStringLiteral("A"));
    QString v = QStringLiteral("REF-77");
    ASSERT_TRUE(f->Codigo_NumeroValida(v, false));
    EXPECT_EQ(f->P_VENTA[0]->Caption(), QStringLiteral("1,20"));
    EXPECT_EQ(f->P_VENTA[1]->Caption(), QString());  // a price of 0 shows empty
    EXPECT_EQ(f->DTO2->Caption(), QStringLiteral("10"));
}

TEST_P(FinestraPromocions, SavingChecksBoundsAndKeepsOneCodeField)
{
    RespostesMissatges respostes({QStringLiteral("Si")}, QStringLiteral("Aceptar"));
    f->Codi->setFocus();
    f->Codi->setText(QStringLiteral("VERANO"));
    QTest::keyClick(f->Codi, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(f->Estat() == etAlta || f->Estat() == etAltaPerReferencia) << respostes.Textos.join(" | ").toStdString();
    f->Ambit->SetValorFitxer(QStringLiteral("S"));
    f->Codigo_Numero->setText(QStringLiteral("120"));
    E("CantMin")->setText(QStringLiteral("10"));
    E("CantMax")->setText(QStringLiteral("2"));
    f->BotoFINClick();
    EXPECT_EQ(f->Missatges, QList<int>{TextPromocioQuantitatsCreuades});
    // The record the creation made keeps its first values.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDPRM WHERE O_CANT_MAX IS NOT NULL OR O_COD_SEC IS NOT NULL")).toInt(), 0);

    f->Missatges.clear();
    E("CantMax")->setText(QStringLiteral("10"));
    E("PVENTA1")->setText(QStringLiteral("0,95"));
    f->BotoFINClick();
    EXPECT_TRUE(f->Missatges.isEmpty());
    dal::Query q(Empresa(), QStringLiteral("SELECT O_AMBITO,O_COD_ART,O_COD_SEC,O_COD_DEP,O_CONFIRMA FROM KDPRM "
                                           "WHERE O_NOMPRO='VERANO'"));
    ASSERT_TRUE(q.Open());
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Value(0).toString().trimmed(), QStringLiteral("S"));
    EXPECT_TRUE(q.Value(1).isNull());
    EXPECT_EQ(q.Value(2).toInt(), 120);
    EXPECT_TRUE(q.Value(3).isNull());
    EXPECT_EQ(q.Value(4).toString().trimmed(), QStringLiteral("N"));
    // The saved promotion, shown, is printed through the promotions list with its name, code and description.
    EXPECT_EQ(f->Estat(), etMostra);
    {
        const tZ72Opcions o = f->OpcionsLlistaPromocio(true);
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("CridatDesdeMantenimentPRM")).toString(), QStringLiteral("S"));
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Nombre")).toString(), QStringLiteral("VERANO"));
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Codigo")).toString().trimmed(), QStringLiteral("120"));
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("Descripcion")).toString(), QStringLiteral("Bebidas"));
        EXPECT_EQ(o.fBuscaValorOpcio(QStringLiteral("{ImpresionDirecta}")).toString(), QStringLiteral("S"));
        EXPECT_FALSE(f->OpcionsLlistaPromocio(false).ExisteixOpcio(QStringLiteral("{ImpresionDirecta}")));
    }
    // INI on the shown promotion starts modifying at the scope, not at the name (the key).
    f->activateWindow();
    f->Codi->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f->Estat(), etMostra);
    f->BotoINIClick();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Ambit));
    // Backspace on the scope of a new promotion gives the creation up: nothing stays.
    f->PosaTotEnBlanc();
    f->Codi->setFocus();
    f->Codi->setText(QStringLiteral("OTOÑO"));
    QTest::keyClick(f->Codi, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(f->Estat() == etAlta || f->Estat() == etAltaPerReferencia);
    f->Ambit->setFocus();
    QApplication::processEvents();
    int tecla = Qt::Key_Backspace;
    f->FormKeyDown(tecla, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(f->Estat(), etBuit);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM KDPRM WHERE O_NOMPRO='OTOÑO'")).toInt(), 0);
    f->grab().save(QDir::tempPath() + QStringLiteral("/promocion-%1.png").arg(int(GetParam())));
}

EMPRESA_PROVA_MOTORS(FinestraPromocions);

}  // namespace
