from tune import *
import json
# products: (key name, icon, ProductTime)
P = {
 'Sausage':('product_sausage',1.5), 'Burger Patty':('product_burger_patty',2.5), 'Chicken Drumstick':('product_chicken_drumstick',3.5),
 'Pork Ribs':('product_pork_ribs',5.0), 'Ribeye Steak':('product_ribeye_steak',7.0),
 'Hot Dog':('product_hot_dog',1.5), 'Bacon Strips':('product_bacon',2.5), 'Meatballs':('product_meatball',3.5), 'Lamb Chops':('product_lamb_chop',4.5),
 'T-Bone Steak':('product_t_bone',6.0), 'Beef Brisket':('product_brisket_slice',8.0),
 'Corn on the Cob':('product_corn_cob',1.5), 'Grilled Peppers':('product_grilled_pepper',2.5), 'Mushroom Skewer':('product_mushroom_skewer',3.5),
 'Beef Kebab':('product_kebab',4.5),
 'Grilled Fish':('product_grilled_fish',3.0), 'Shrimp Skewer':('product_shrimp_skewer',4.0), 'Lobster Tail':('product_lobster_tail',7.0),
 'Wagyu Steak':('product_wagyu_steak',8.0), 'Tomahawk Steak':('product_tomahawk_steak',9.0),
}
WORLDS = [
 # id, name, prefab, lvstep, lines, workers+, customers+
 (100,'Graveside Grill','World_100',[10,25,50],['Sausage','Burger Patty','Chicken Drumstick','Pork Ribs','Ribeye Steak'],4,4),
 (101,'Crypt Steakhouse','World_101',[10,25,50,75],['Hot Dog','Bacon Strips','Meatballs','Lamb Chops','T-Bone Steak','Beef Brisket'],5,5),
 (102,'Moonlit Ranch','World_102',[10,25,50,75,100],['Corn on the Cob','Grilled Peppers','Mushroom Skewer','Sausage','Beef Kebab','Ribeye Steak'],6,6),
 (103,'Haunted Harbor','World_103',[10,25,50,75,100],['Corn on the Cob','Grilled Fish','Shrimp Skewer','Chicken Drumstick','Beef Kebab','Pork Ribs','Lobster Tail'],7,7),
 (104,'Vampire Gala','World_104',[10,25,50,75,100],['Hot Dog','Bacon Strips','Lamb Chops','Lobster Tail','T-Bone Steak','Wagyu Steak','Tomahawk Steak','Beef Brisket'],8,8),
]
def world_lines(w):
    wid,name,prefab,steps,names,wk,cu=w
    n=len(names); maxlv=steps[-1]
    lines=[]
    for i,nm in enumerate(names):
        icon,pt=P[nm]
        # price ladders: unlock costs spaced x ~35-45, gains x ~9-12
        gr = 1 if i==0 else round(40*(38**(i-1)) * (1.0 + 0.25*(wid-100)))
        base = round(3*(10.5**i))
        gm = round(1.20 - 0.025*i - 0.01*(maxlv>50) ,3)
        cm_top = 1.30 - 0.015*(maxlv//25-2)*2
        cm = round(cm_top - (cm_top-1.12 - 0.01*(maxlv//25-2)*0)*(i/(max(1,n-1)))*0.7 ,3)
        lines.append([nm,pt,base,cm,gm,[10,25,50],gr,icon])
    return lines
def world_ups(w, lines):
    wid,name,prefab,steps,names,wk,cu=w
    un=[5*l[6] for l in lines]
    ups=[]
    # (type, target, profit, cost)
    ups.append(('CU',0,1,10))             # tutorial: buy a customer early
    ups.append(('C',0,1,40))
    ups.append(('PP',1,2,150))
    for i in range(1,len(lines)):
        base=un[i]
        ups.append(('PP',i+1,2,base*4))
        if i%2==1: ups.append(('PS',i+1,1.5,base*12))
    # worker and customer counts, speed, all-lines upgrades
    k=len(lines)
    anchors=[un[min(k-1,j)]*3 for j in range(1,k)]
    for j in range(wk-1): ups.append(('C',0,1,round(un[min(k-1,1+j*(k-1)//max(1,wk-1))]*2.5)))
    for j in range(cu-1): ups.append(('CU',0,1,round(un[min(k-1,1+j*(k-1)//max(1,cu-1))]*1.8)))
    ups.append(('CS',0,1.25,round(un[min(2,k-1)]*2)))
    ups.append(('CS',0,1.5,round(un[k-1]*6)))
    ups.append(('PS',0,1.5,round(un[k-2]*10)))
    ups.append(('PP',0,2,round(un[k-1]*15)))
    ups.sort(key=lambda u:u[3])
    return ups
if __name__=='__main__':
    tot=0
    for w in WORLDS:
        lines=world_lines(w); ups=world_ups(w,lines)
        simlines=[(l[0],l[1],l[2],l[3],l[4],l[5],l[6]) for l in lines]
        log=report(str(w[0])+' ups=%d'%len(ups),(w[3],simlines,ups,None))
        for l in lines: print('   ',l[:7])
