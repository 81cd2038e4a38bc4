#pragma once
// The attachments window of one record and its two small dialogs: the list of the record's files
// from both attachment tables, adding, opening, exporting, renaming and deleting them, marking the
// card picture and giving the record a fixed colour. After a change that can alter the card picture
// the window posts WM_RefrescaImatgeFitxa to the record window that opened it.
#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QButtonGroup;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTemporaryDir;
class tZ72DadesDeThread;

// Name, date and location of one attachment.
class TZ72FinestraAnnexesPropietats : public QDialog {
    Q_OBJECT
public:
    TZ72FinestraAnnexesPropietats(QWidget* parPare, const QString& parTitolTaula, bool parPotModificar,
                                  bool parActivarLocalitzacio, bool parImatgeFitxa);
    QString Nom() const;
    void SetNom(const QString& parNom);
    QDateTime Data() const;
    void SetData(const QDateTime& parData);
    bool CompartidaEmpreses() const;
    void SetCompartidaEmpreses(bool parCompartida);
    QLineEdit* EditNom = nullptr;
    QDateTimeEdit* EditData = nullptr;
    QRadioButton* Compartida = nullptr;
    QRadioButton* NomesEmpresa = nullptr;

    void accept() override;

private:
    bool fImatgeFitxa = false;
};

// The two colours and the location of a record's fixed colour.
class TZ72FinestraAnnexesColorFixe : public QDialog {
    Q_OBJECT
public:
    TZ72FinestraAnnexesColorFixe(QWidget* parPare, const QString& parTitolTaula, const QString& parCodi,
                                 bool parActivarLocalitzacio, bool parCompartida, const QColor& parFons,
                                 const QColor& parTexte);
    QColor ColorFons() const { return fColorFons; }
    QColor ColorTexte() const { return fColorTexte; }
    void SetColors(const QColor& parFons, const QColor& parTexte);
    bool CompartidaEmpreses() const;
    QRadioButton* Compartida = nullptr;
    QRadioButton* NomesEmpresa = nullptr;
    QLabel* Preview = nullptr;

private:
    void TriaColor(bool parFons);
    void DibuixaPreview();
    QString fCodi;
    QColor fColorFons, fColorTexte;
};

class tZ72FinestraAnnexes : public QDialog {
    Q_OBJECT
public:
    // Grid columns.
    enum { ColNom, ColData, ColFitxa, ColCompartida, ColExtensio, ColColor, ColFons, ColTexte, NumColumnes };

    tZ72FinestraAnnexes(QWidget* parPare, tZ72DadesDeThread& parContext, const QString& parNomTaula,
                        const QString& parCodi, bool parAdmetImatges, bool parPotModificar);
    ~tZ72FinestraAnnexes() override;

    // Shows the window of a record modally; the user's access to parOperacio decides whether he
    // may change anything. parPare receives WM_RefrescaImatgeFitxa.
    static void MostraAnnexes(QWidget* parPare, const QString& parNomTaula, const QString& parCodi,
                              bool parAdmetImatges, int parOperacio);
    // The desktop opener of an attachment's temporary copy ("xdg-open" on the PATH); false when it
    // could not be started.
    static bool ObreAmbEscriptori(const QString& parFitxer);

    QTableWidget* Reixa = nullptr;
    QPushButton* BotoImatgeFitxa = nullptr;  // use as card picture / stop using it
    QPushButton* BotoPropietats = nullptr;
    QPushButton* BotoColorFixe = nullptr;
    QPushButton* BotoExportar = nullptr;
    QPushButton* BotoNou = nullptr;
    QPushButton* BotoSuprimir = nullptr;
    QPushButton* BotoObrir = nullptr;
    QPushButton* BotoTancar = nullptr;

    // The actions, as the buttons run them.
    void BotoINSClick();
    void BotoINTClick();
    void BotoF4Click();
    void BotoSUPClick();
    void Boto2LinBClick();
    void Boto2LinCClick();
    void CanviaImatgeFitxa(int parFila);
    void CarregaAnnexes();
    void RefrescaBotons();

    // The folder of the temporary copies opened with the desktop (owner only, removed with the window).
    QString CarpetaTemporal() const;
    bool EsFilaReal(int parFila) const;
    bool EsFilaColor(int parFila) const;
    QString TitolTaula() const { return fTitolTaula; }

private:
    void OmpleFila(int parFila, const QString& parNom, const QString& parExtensio, const QDateTime& parData,
                   const QString& parMarca, bool parCompartida);
    void EnviaRefresc();
    bool ExportaAnnexActual(QIODevice& parDesti, QString* parError);
    int FilaActual() const;
    QString Cella(int parFila, int parColumna) const;
    void Avisa(const QString& parText, int parTipus = 2);

    tZ72DadesDeThread& fContext;
    QString fNomTaula, fCodi, fTitolTaula;
    bool fAdmetImatges = true, fPotModificar = false;
    QPointer<QWidget> fFinestraRegistre;
    std::unique_ptr<QTemporaryDir> fTemporal;
    QMenu* fMenu = nullptr;
};

// Installs the attachments into the program: the record windows' card pictures, the report picture
// items' hook and the certificate choice of the signing tool.
void InstallaAnnexos();
