#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the document back end needs of a document window: the header's editors by the field
// they stand for, and the grid's cells with their properties. The window implements both over
// its controls; tKDFormulariMemoria implements them in memory.

// Properties of one grid cell: the table field the column stands for (empty for a configured
// column without a field) and the configured column number (0..31, -1 for none).
struct tKDPropietatsCelda {
    QString CampTaula;
    int OrdConfColPosicio = -1;
};

// The header editors by field name ("L_CANAL", "SERIE", "L_NUM_DOC", "CLI_PCL_PRO", ...).
class tKDCapcaleraDocument {
public:
    virtual ~tKDCapcaleraDocument() = default;
    // Whether an editor for that field is in the header.
    virtual bool TeCamp(const QString& parCamp) const = 0;
    // The editor's text without display formatting (empty when there is no editor).
    virtual QString Valor(const QString& parCamp) const = 0;
    // The text the editor held when the document was loaded or last written.
    virtual QString ValorCarregat(const QString& parCamp) const = 0;
    // After a save: every editor's current value becomes its loaded value.
    virtual void PrenValorsCarregats() = 0;
    // Per-delivery-note values for the lines of an invoice: the column names (first one passed
    // over, the others KDLIN fields) and one map per row; no columns when the window has none.
    virtual QStringList ColumnesAlbarans() const { return {}; }
    virtual QList<QVariantMap> FilesAlbarans() const { return {}; }
};

// The grid of lines.
class tKDReixaDocument {
public:
    virtual ~tKDReixaDocument() = default;
    virtual int RowCount() const = 0;
    virtual int ColCount() const = 0;
    virtual int FixedCols() const { return 0; }
    virtual QString Cells(int parCol, int parRow) const = 0;
    virtual tKDPropietatsCelda ObtePropietatsCelda(int parCol, int parRow) const = 0;
    // A row without any text.
    bool EstaFilaBuida(int parRow) const;
};

// A document form held in memory: header values by field and a grid of text cells whose
// columns carry fixed properties.
class tKDFormulariMemoria : public tKDCapcaleraDocument, public tKDReixaDocument {
public:
    // Header.
    void PosaValor(const QString& parCamp, const QString& parValor);
    // Sets both the current and the loaded value (a document as it was loaded).
    void PosaValorCarregat(const QString& parCamp, const QString& parValor);
    bool TeCamp(const QString& parCamp) const override;
    QString Valor(const QString& parCamp) const override;
    QString ValorCarregat(const QString& parCamp) const override;
    void PrenValorsCarregats() override;
    QStringList ColumnesAlbarans() const override { return fColumnesAlbarans; }
    QList<QVariantMap> FilesAlbarans() const override { return fFilesAlbarans; }
    void PosaAlbarans(const QStringList& parColumnes, const QList<QVariantMap>& parFiles);

    // Grid.
    void AfegeixColumna(const tKDPropietatsCelda& parPropietats);
    // Appends a row of cells (missing cells are empty); its index.
    int AfegeixFila(const QStringList& parCells);
    void PosaCella(int parCol, int parRow, const QString& parText);
    void BuidaReixa();
    int RowCount() const override { return int(fFiles.size()); }
    int ColCount() const override { return int(fColumnes.size()); }
    QString Cells(int parCol, int parRow) const override;
    tKDPropietatsCelda ObtePropietatsCelda(int parCol, int parRow) const override;

private:
    QMap<QString, QString> fValors;
    QMap<QString, QString> fCarregats;
    QStringList fColumnesAlbarans;
    QList<QVariantMap> fFilesAlbarans;
    QList<tKDPropietatsCelda> fColumnes;
    QList<QStringList> fFiles;
};
