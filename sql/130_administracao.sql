-- The stored (encrypted) FTP password of the backup upload, for the logins
-- that run the backup and keep its settings: administrators and master
-- users. No group reads the column itself.
CREATE OR REPLACE FUNCTION fnSenhaFtp()
RETURNS TEXT
LANGUAGE plpgsql
STABLE
SECURITY DEFINER
SET search_path = public, pg_temp
AS $$
BEGIN
    IF NOT (fnAdministradorInstalacao()
         OR (EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korvane_master')
             AND pg_has_role(session_user, 'korvane_master', 'MEMBER'))) THEN
        RAISE EXCEPTION 'Usuário sem permissão para o backup.' USING ERRCODE = '42501';
    END IF;
    RETURN (SELECT C.DsSenhaFtp FROM Config C ORDER BY C.CdConfiguracao LIMIT 1);
END
$$;
go
