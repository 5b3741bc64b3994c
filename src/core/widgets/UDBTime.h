#pragma once
// The time edit bound to a time or date-time field. The date part of the
// value comes from another field of the same dataset (DateOfHour) or stays
// as it was.

#include "widgets/CustomDBEdit.h"

class TDBTime : public TCustomDBEdit {
    Q_OBJECT
public:
    explicit TDBTime(QWidget *parent = nullptr);

    void SetDataSource(TDataSet *DataSet) override;
    // Only a time or date-time field.
    void SetDataField(const QString &Nome) override;
    // A date or date-time field of the same dataset; another type clears the name.
    void SetDateOfHour(const QString &Nome);
    const QString &DateOfHour() const { return m_linkData->FieldName(); }

protected:
    void ShowFieldValue() override;
    void WriteFieldValue() override;

private:
    TFieldDataLink *m_linkData;  // only read
    QDateTime m_lembrado;        // the field's value at the last data change
};
