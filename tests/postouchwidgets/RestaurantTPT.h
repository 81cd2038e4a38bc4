#pragma once
// The restaurant the touch window's tests start from, on a company of each engine: prices and
// amounts with two decimals, VAT 21/10/4 % not included in prices, tickets grouped into invoices
// of series "A"; the empty section and article, section 100 "CARNES", waiter 0 and waiter 5
// "ANA", the counter customer 0 and zone 1. Each test adds its articles and tables, opens the
// window at a screen size and may save pictures of it (QUORVA_CAPTURES_TPT names the folder).
#include "EmpresaProva.h"
#include "VQ.Operacions.TPT.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <initializer_list>
#include <memory>

class RestaurantTPT : public empresaprova::EmpresaProva {
protected:
    struct ArticleTPT {
        const char* Codi;
        const char* Descripcio;
        const char* Preu;
        int Seccio = 100;
    };

    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SetLocalSeparators(u',', u'.');
        glob->SetPrograma(QStringLiteral("QUORVA"));
        glob->SetPrograma2B(QStringLiteral("VQ"));
        context.SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        Executa("UPDATE KDINI SET I_DEC_PREC=2, I_DEC_MON=2, I_DEC_CANT=3, I_IVA1=21, I_IVA2=10, I_IVA3=4, "
                "I_IVA_INC='N', I_IVA_INC2='N', I_IVA_INC3='N', I_SER_FACT='A', I_FACT_TIC='G', I_N_CAP=0, "
                "I_EAN128='N', I_ART_BAR='N'");
        context.RefrescaValorsTaulaINI();
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (0,'',0)");
        Executa("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION) VALUES ('0','',0)");
        Executa("INSERT INTO KDSEC (S_NUMERO,S_NOMBRE,S_FAMILIA) VALUES (100,'CARNES',1)");
        CreaVenedorZero();
        Executa("INSERT INTO KDCLI (C_NUMERO,C_EMPRESA,C_SIS_FACT,C_TARIFA,C_CL_IVA,C_NUM_VEN) VALUES (0,'CONTADO',9,1,'A',0)");
        Executa("INSERT INTO KDVEN (V_NUMERO,V_NOMBRE,V_TIP_COM) VALUES (5,'ANA',1)");
        Executa("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('Z',1,0,1,'')");
    }
    void TearDown() override
    {
        fFinestra.reset();
        TVQTPT::OnMissatge = nullptr;
        TVQTPTA::MidaPantallaForcada = QSize();
        TVQTPTA::ModusTPT = moTactilExecucio;
        ResetLocalSeparators();
        EmpresaProva::TearDown();
    }
    // Articles at VAT band 1, descriptions bound.
    void Articles(std::initializer_list<ArticleTPT> parArticles)
    {
        for (const ArticleTPT& a : parArticles)
            Executa(QStringLiteral("INSERT INTO KDART (A_CODIGO,A_DESCRIP,A_SECCION,A_TIPO_IVA,A_P_VENTA1,A_UBICACIO) "
                                   "VALUES (:c,:d,:s,1,:p,'')"),
                    {{QStringLiteral("c"), QString::fromUtf8(a.Codi)},
                     {QStringLiteral("d"), QString::fromUtf8(a.Descripcio)},
                     {QStringLiteral("s"), a.Seccio},
                     {QStringLiteral("p"), QVariant::fromValue(TextAMoneda(QString::fromLatin1(a.Preu)))}});
    }
    // Tables of zone 1 ("F" in parFacturacio: they take invoices).
    void Taules(std::initializer_list<int> parTaules, const char* parFacturacio = "")
    {
        for (int t : parTaules)
            Executa(QStringLiteral("INSERT INTO KDMES (M_TIPO_REG,M_ZONA,M_NUMERO,M_TARIFA,M_SIS_FACT) VALUES ('M',1,:t,0,:f)"),
                    {{QStringLiteral("t"), t}, {QStringLiteral("f"), QString::fromLatin1(parFacturacio)}});
    }
    TVQTPT& Obre(QSize parMida = QSize(1024, 768))
    {
        TVQTPTA::MidaPantallaForcada = parMida;
        TVQTPTA::ModusTPT = moTactilExecucio;
        fFinestra = std::make_unique<TVQTPT>(nullptr, tZ72Opcions());
        fFinestra->ExecutaFormCreate();
        fFinestra->show();
        fFinestra->activateWindow();
        QApplication::processEvents();
        return *fFinestra;
    }
    // A picture of a window (the touch window's panels at its full screen size).
    void Captura(QWidget* parFinestra, const QString& parNom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_CAPTURES_TPT");
        if (dir.isEmpty() || !parFinestra)
            return;
        if (fFinestra && parFinestra == fFinestra.get()) {
            fFinestra->PanellCentral->resize(TVQTPTA::MidaPantallaForcada);
            fFinestra->PanellCentral->grab().save(QDir(dir).filePath(parNom));
        } else {
            parFinestra->grab().save(QDir(dir).filePath(parNom));
        }
    }

    std::unique_ptr<TVQTPT> fFinestra;
};
