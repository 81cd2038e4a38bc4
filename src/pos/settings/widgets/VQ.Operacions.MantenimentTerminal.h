#pragma once
#include "Z72.Operacions.MantenimentTerminals.h"
#include "Z72.Operacions.UsuarisTextos.h"

#include <QPointer>

class tZ72ComboBox;
class tZ72Edit;
class tZ72Label;
class tZ72Marc;

// The restaurant's terminal settings: on top of the framework's pages, the print format, printer
// and tray of each sales and point-of-sale document, the point-of-sale and kitchen printers, and
// the "TPV" page with the keyboard kind, the touch layouts and the devices of the workstation.
// User formats and user devices are created, edited and deleted from here.
class TVQMantTerminalMF : public TZ72MantTerminalMFF {
    Q_OBJECT
public:
    TVQMantTerminalMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQMantTerminalMF() override;

    // One document row of the printing page.
    struct tFilaDocument {
        tZ72Label* Etiqueta = nullptr;
        tZ72ComboBox* Format = nullptr;
        tZ72Edit* NumImpressora = nullptr;
        tZ72Edit* Safata = nullptr;
        QString Grups;      // "KDVECA,KDVTCA"
        int TextTipus = 0;  // the caption of the kind for a new format
        QString TextTipusDefecte;
        QStringList Cache;
    };
    QList<tFilaDocument> FilesDocuments;  // sales rows, then point-of-sale rows, then kitchen formats
    tZ72Marc* MarcDocumentsVenda = nullptr;
    tZ72Marc* MarcDocumentsTPV = nullptr;
    tZ72Marc* MarcElaboracio = nullptr;
    tZ72Marc* MarcImpressoraTPV = nullptr;
    tZ72ComboBox* CPortIT = nullptr;
    tZ72ComboBox* CPortI1 = nullptr;
    tZ72ComboBox* CPortI2 = nullptr;
    tZ72ComboBox* CPortI3 = nullptr;

    // One device row of the point-of-sale page.
    struct tFilaDispositiu {
        QChar Lletra;
        QString Prefix;  // "U_CAJ"
        tZ72Label* Etiqueta = nullptr;
        tZ72ComboBox* Dispositiu = nullptr;
        tZ72ComboBox* Port = nullptr;  // none on the card and loyalty rows
        tZ72Edit* Configuracio = nullptr;
        int TextEtiqueta = 0;
        QString TextEtiquetaDefecte;
    };
    QWidget* TabTPV = nullptr;
    QLabel* DescUsuTPV = nullptr;
    tZ72ComboBox* ComboTipusTPV = nullptr;
    QList<tFilaDispositiu> FilesDispositius;  // drawer, display, barcode reader, scale, card, loyalty
    tZ72ComboBox* CComboCaixaEfectiu = nullptr;
    tZ72ComboBox* CPortCaEf = nullptr;
    tZ72Edit* EditCfgCaEf = nullptr;
    QStringList fLlistaTarjaCredit;
    QStringList fLlistaTarjaFidelitzacio;

    // The last format or device control that took the focus on the two pages.
    QPointer<QWidget> ComboEnUs;
    bool CanviadaConfiguracioTPV = false;

    tFilaDispositiu* FilaDispositiu(QChar parLletra);
    tFilaDocument* FilaDeControl(const QWidget* parControl);
    // Whether the row's device is a card gateway or loyalty programme, or a scale over TCP/IP.
    bool EsPasarela(const tFilaDispositiu& parFila) const;
    bool EsBasculaXarxa(const tFilaDispositiu& parFila) const;
    // Fills one device combo for its kind letter.
    void OmpleComboDispositius(tFilaDispositiu& parFila);
    // The device-change and port-change steps of a row.
    void CanviDispositiu(tFilaDispositiu& parFila);
    void CanviPort(tFilaDispositiu& parFila);
    // Edits (or creates, parNou) a device's escape sequences; true when they were stored.
    bool EditaEscapesDispositiu(tZ72Opcions& parOpcions, bool parNou);
    // Restores the layout of the kind chosen in the keyboard-kind list.
    void RestauraTPVSeleccionat();
    // Copies the chosen kind's layout from another user picked in the users' search.
    void CopiaTPVDeUsuari(const QString& parOrigen);
    // Opens the tray search for a tray edit of the printing page; writes the chosen tray.
    void CercaSafata(tFilaDocument& parFila);
    // The printing-page buttons on the focused format combo.
    void DissenyaFormat(tFilaDocument& parFila);
    void NouFormat(tFilaDocument& parFila);
    void EsborraFormat(tFilaDocument& parFila);
    void NouDispositiu(tFilaDispositiu& parFila);
    void EsborraDispositiuFila(tFilaDispositiu& parFila);

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void NotificacioLecturaRegistre() override;
    void NotificacioGravacioRegistre(tEstat parNouEstat) override;
    void CarregaIdioma() override;
    void BotoINSClick() override;
    void BotoSUPClick() override;
    void BotoF3Click() override;
    void BotoFINClick() override;
    void BotoConfigClick() override;
    void CanviPestanya() override;
    bool EsPestanyaDades() override;

    // Replaces the users' search of the layout copy (tests): answers the chosen user code.
    static std::function<QString(const QString& parExclos)> OnTriaUsuariOrigen;

protected:
    void FormCreate() override;

private:
    void CreaPaginaImpressio();
    void CreaPaginaTPV();
    void OmpleImpressores();
    void OmpleCombosFormats();
    void LlegeixConfiguracionsSecretes();
    void GravaConfiguracionsSecretes();
    void Boto2LinBClick();
    void Boto2LinCClick();
    void Boto2LinAClickTPV();
    bool PaginaTPVActiva() const;
    bool PaginaImpressioActiva() const;
    bool HiHaFila() const;
    tZ72TextosFinestra fTextosVQ;
    bool fOmplint = false;
    QMetaObject::Connection fConnexioFocus;
};

// The open restaurant terminal window, null when closed.
extern TVQMantTerminalMF* VQMantTerminalMF;
// Opens it inside the main window (menu "Terminal Usuario"), or brings the open one forward.
void MostraMantenimentTerminalsVQ();
