-- User levels kept by the server. A login acts with the rights of its group:
-- korvane_administradores (level 1), korvane_usuarios (level 0) or
-- korvane_consulta (levels 2 and 3, read only). The Usuarios row is the
-- descriptive copy the administrator edits; this routine keeps both in step.
-- Runs with the caller's rights: only an administrator holds the grants it
-- needs, and the first check says so plainly.
CREATE OR REPLACE FUNCTION SPDefineNivelUsuario(
    p_dsusuario TEXT,
    p_nivel INTEGER)
RETURNS VOID
LANGUAGE plpgsql
VOLATILE
SECURITY INVOKER
SET search_path = public, pg_temp
AS $$
DECLARE
    v_login TEXT := lower(btrim(p_dsusuario));
    v_papel RECORD;
    v_grupo TEXT;
    v_quer BOOLEAN;
    v_tem BOOLEAN;
BEGIN
    IF NOT pg_has_role(session_user, 'korvane_administradores', 'MEMBER') THEN
        RAISE EXCEPTION 'Somente um administrador pode alterar o nível de um usuário.' USING ERRCODE = '42501';
    END IF;
    IF p_nivel IS NULL OR p_nivel NOT IN (0, 1, 2, 3) THEN
        RAISE EXCEPTION 'Nível de usuário inválido: %.', p_nivel USING ERRCODE = '22023';
    END IF;
    SELECT rolname, rolcanlogin, rolsuper INTO v_papel FROM pg_roles WHERE rolname = v_login;
    IF NOT FOUND OR NOT v_papel.rolcanlogin THEN
        RAISE EXCEPTION 'Login % não encontrado no servidor.', v_login USING ERRCODE = '42704';
    END IF;
    IF v_papel.rolsuper THEN
        RAISE EXCEPTION 'O nível do login % é dado pelo servidor.', v_login USING ERRCODE = '42501';
    END IF;

    -- Only memberships the login holds are revoked: an administrator without
    -- the right to hand out administrators can still move users between the
    -- two other groups.
    FOR v_grupo IN SELECT g FROM unnest(ARRAY['korvane_administradores', 'korvane_usuarios', 'korvane_consulta']) AS g LOOP
        v_quer := CASE v_grupo
                      WHEN 'korvane_administradores' THEN p_nivel = 1
                      WHEN 'korvane_usuarios' THEN p_nivel IN (0, 1)
                      ELSE p_nivel IN (2, 3)
                  END;
        v_tem := EXISTS (SELECT 1 FROM pg_auth_members m
                          WHERE m.roleid = v_grupo::regrole AND m.member = v_login::regrole);
        IF v_quer AND NOT v_tem THEN
            IF v_grupo = 'korvane_administradores' THEN
                EXECUTE format('GRANT %I TO %I WITH ADMIN OPTION', v_grupo, v_login);
            ELSE
                EXECUTE format('GRANT %I TO %I', v_grupo, v_login);
            END IF;
        ELSIF v_tem AND NOT v_quer THEN
            EXECUTE format('REVOKE %I FROM %I', v_grupo, v_login);
        END IF;
    END LOOP;

    UPDATE Usuarios SET InContraSenha = p_nivel,
                        DtAlteracao = LOCALTIMESTAMP(0),
                        DsUsuarioAlteracao = left(session_user::text, 50)
     WHERE lower(btrim(DsUsuario)) = v_login;
END
$$;
go
