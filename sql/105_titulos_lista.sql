-- The title list's reading paths and the amount of an order's title. Runs
-- after the upgrade on every install and upgrade; every statement may run
-- again over a database that holds data. One statement per batch.

-- The list reads pages in the order of a date and the key; the open titles
-- (the list's first view) have an index of their own, so a page of them is
-- found without passing the settled ones.
CREATE INDEX IF NOT EXISTS iTitulosProrrogacao ON Titulos (DtProrrogacao, CdTitulo);
go
CREATE INDEX IF NOT EXISTS iTitulosVencimento ON Titulos (DtVencimento, CdTitulo);
go
CREATE INDEX IF NOT EXISTS iTitulosEmissao ON Titulos (DtEmissao, CdTitulo);
go
CREATE INDEX IF NOT EXISTS iTitulosAbertos ON Titulos (DtProrrogacao, CdTitulo) WHERE VlSaldo > 0.01;
go
CREATE INDEX IF NOT EXISTS iBaixasTituloData ON Baixas (CdTitulo, DtBaixa);
go

-- The session may change the amount of a title made for an order only when
-- its login is an administrator (the built-in administrators or level 1).
CREATE OR REPLACE FUNCTION fnAdministradorSessao()
RETURNS BOOLEAN
LANGUAGE sql
STABLE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT public.fnAdministradorInstalacao()
        OR (EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korvane_master')
            AND pg_has_role(session_user, 'korvane_master', 'MEMBER'))
        OR (SELECT rolsuper FROM pg_roles WHERE rolname = session_user)
$$;
go

CREATE OR REPLACE FUNCTION fnTitulosValorPedido()
RETURNS TRIGGER
LANGUAGE plpgsql
VOLATILE
SET search_path = public, pg_temp
AS $$
BEGIN
    IF OLD.CdPedido IS NOT NULL
       AND round(NEW.VlTitulo, 2) IS DISTINCT FROM round(OLD.VlTitulo, 2)
       AND NOT fnAdministradorSessao() THEN
        RAISE EXCEPTION 'Somente o administrador pode alterar o valor de um título de pedido !' USING ERRCODE = '42501';
    END IF;
    RETURN NEW;
END
$$;
go

CREATE OR REPLACE TRIGGER tTitulosValorPedido BEFORE UPDATE OF VlTitulo ON Titulos
    FOR EACH ROW EXECUTE FUNCTION fnTitulosValorPedido();
go
